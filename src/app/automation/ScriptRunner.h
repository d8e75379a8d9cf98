#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace automation {

// Thrown by a handler for a command that cannot be carried out; the runner answers with the
// message and goes on with the next line.
class CommandError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads JSON-lines commands and answers each with one JSON line. A command is an object with
// "cmd" (its name), optionally "id" (echoed in the answer) and its own arguments. Modules add
// their commands by registering handlers; a handler returns the members of its answer.
//
// Commands marked as set-up commands (presetting stored values) may only come before the game
// has started; the first other command starts it.
class ScriptRunner {
  public:
    using Handler = std::function<nlohmann::json(const nlohmann::json& command)>;

    struct Command {
        Handler handler;
        std::string help;
        bool setup = false;
    };

    void Register(const std::string& name, Handler handler, std::string help, bool setup = false);
    bool Has(const std::string& name) const { return commands_.contains(name); }
    const std::map<std::string, Command>& Commands() const { return commands_; }

    // Called once, before the first command that is not a set-up command.
    void OnStart(std::function<void()> start) { start_ = std::move(start); }
    bool started() const { return started_; }
    void Start();

    // Answers one line (empty for blank lines and comments starting with '#').
    std::string RunLine(const std::string& line);
    // Runs every line of the stream; stops after "quit". Returns the number of failed commands.
    int Run(std::istream& in, std::ostream& out);
    bool quitRequested() const { return quit_; }
    // Whether the last answered line succeeded.
    bool lastOk() const { return lastOk_; }
    void RequestQuit() { quit_ = true; }

  private:
    std::map<std::string, Command> commands_;
    std::function<void()> start_;
    bool started_ = false;
    bool quit_ = false;
    bool lastOk_ = true;
};

// Reads a number argument, or the default when absent; throws CommandError when it has the wrong
// type.
double NumberArg(const nlohmann::json& command, const char* name, double def);
// Reads a whole-number argument in [lo, hi], or the default when absent; throws CommandError when
// it is not a number or out of range (fractions are dropped toward zero).
std::int64_t IntegerArg(const nlohmann::json& command, const char* name, std::int64_t def,
                        std::int64_t lo, std::int64_t hi);
std::string StringArg(const nlohmann::json& command, const char* name, const std::string& def);

}  // namespace automation
