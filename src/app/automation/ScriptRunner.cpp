/*
 * Turns script lines into handler calls and JSON answers. Run passes each line to RunLine, which
 * parses it, looks up the command, starts the game unless the command is a set-up one, calls the
 * handler and merges its result into the answer. A standard exception from the handler becomes an
 * error answer instead of ending the session. lastOk_ carries the outcome back to Run for its
 * failure count.
 */
#include "app/automation/ScriptRunner.h"

#include <istream>
#include <ostream>

#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Log.h"

namespace automation {

namespace {

// Answers go out as UTF-8 whatever the script or the store held: bytes that are not UTF-8 (in a
// quoted line, a stored text, a parser message that cut a character) become U+FFFD.
std::string Dump(const nlohmann::json& answer) {
    // Indent -1 keeps the answer on one line, as the protocol needs. The library's default error
    // handler would throw on bad UTF-8, and the calls to Dump stand outside the try blocks.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void ScriptRunner::Register(const std::string& name, Handler handler, std::string help,
                            bool setup) {
    // Registering a name again replaces the earlier command.
    commands_[name] = Command{std::move(handler), std::move(help), setup};
}

void ScriptRunner::Start() {
    if (started_) {
        return;
    }
    // Set before the hook runs, so a Start from inside it returns at once instead of recursing.
    started_ = true;
    if (start_) {
        start_();
    }
}

std::string ScriptRunner::RunLine(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') {
        return {};
    }
    // Taken as failed until the handler returns, so the early returns below count as failures.
    // Blank and comment lines have already left and keep the previous outcome.
    lastOk_ = false;
    nlohmann::json answer;
    nlohmann::json command;
    try {
        command = nlohmann::json::parse(line);
    } catch (const std::exception& ex) {
        answer = {{"ok", false}, {"error", std::string("not a JSON line: ") + ex.what()}};
        return Dump(answer);
    }
    if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) {
        answer = {{"ok", false}, {"error", "a command is an object with a string \"cmd\""}};
        if (command.is_object() && command.contains("id")) {
            answer["id"] = command["id"];
        }
        return Dump(answer);
    }
    const std::string name = command["cmd"].get<std::string>();
    answer["cmd"] = name;
    if (command.contains("id")) {
        answer["id"] = command["id"];
    }
    auto it = commands_.find(name);
    // This return comes before Start, so a misspelt name does not start the game and presets may
    // still follow.
    if (it == commands_.end()) {
        answer["ok"] = false;
        answer["error"] = "unknown command \"" + name + "\"";
        return Dump(answer);
    }
    try {
        if (it->second.setup && started_) {
            throw CommandError("\"" + name + "\" must come before the game starts");
        }
        if (!it->second.setup) {
            Start();
        }
        nlohmann::json result = it->second.handler(command);
        answer["ok"] = true;
        lastOk_ = true;
        // An object's members go beside "cmd" and "ok", null adds nothing, and any other value is
        // put under "result".
        if (result.is_object()) {
            for (const auto& [k, v] : result.items()) {
                answer[k] = v;
            }
        } else if (!result.is_null()) {
            answer["result"] = result;
        }
    } catch (const std::exception& ex) {
        answer["ok"] = false;
        answer["error"] = ex.what();
    }
    return Dump(answer);
}

int ScriptRunner::Run(std::istream& in, std::ostream& out) {
    int failures = 0;
    std::string line;
    // The flag is tested first, so no further line is taken from the stream after a quit.
    while (!quit_ && std::getline(in, line)) {
        const std::string answer = RunLine(line);
        if (answer.empty()) {
            continue;
        }
        if (!lastOk_) {
            ++failures;
        }
        out << answer << '\n';
        // Flushed for each answer, so a program at the other end of a pipe can wait for it before
        // sending its next line.
        out.flush();
    }
    return failures;
}

double NumberArg(const nlohmann::json& command, const char* name, double def) {
    if (!command.contains(name)) {
        return def;
    }
    const auto& v = command.at(name);
    // An explicit null counts as present and is refused, not replaced by the default.
    if (!v.is_number()) {
        throw CommandError(std::string("\"") + name + "\" must be a number");
    }
    return v.get<double>();
}

std::int64_t IntegerArg(const nlohmann::json& command, const char* name, std::int64_t def,
                        std::int64_t lo, std::int64_t hi) {
    if (!command.contains(name)) {
        return def;
    }
    const auto& v = command.at(name);
    const auto n = v.is_number() ? engine::JsonInteger<std::int64_t>(v) : std::nullopt;
    if (!n || *n < lo || *n > hi) {
        throw CommandError(std::string("\"") + name + "\" must be a whole number from " +
                           std::to_string(lo) + " to " + std::to_string(hi));
    }
    return *n;
}

std::string StringArg(const nlohmann::json& command, const char* name, const std::string& def) {
    if (!command.contains(name)) {
        return def;
    }
    const auto& v = command.at(name);
    if (!v.is_string()) {
        throw CommandError(std::string("\"") + name + "\" must be a string");
    }
    return v.get<std::string>();
}

}  // namespace automation
