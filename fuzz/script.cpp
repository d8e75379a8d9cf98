// Automation script lines, as `pelmora --headless --script` reads them.
//
// Input: lines of a script, run one after the other on one headless program that lives for the
// whole fuzzing run. Every line that is not blank or a comment must get one answer that is a JSON
// object with "ok". Two commands are held in by the harness so that a run stays quick and
// harmless: "advance" is refused beyond 20 s of game time per line, and "screenshot" writes to a
// file of the harness, whatever file the line names.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "JsonMutator.h"
#include "app/AppShell.h"
#include "app/automation/Commands.h"
#include "app/automation/ScriptRunner.h"
#include "platform/engine/Audio.h"

namespace fs = std::filesystem;

namespace {

std::string g_folder;
AppShell* g_shell = nullptr;
automation::ScriptRunner* g_runner = nullptr;

void RemoveFolder() {
    std::error_code ec;
    fs::remove_all(g_folder, ec);
}

// Wraps a registered command's handler.
void Wrap(automation::ScriptRunner& runner, const std::string& name,
          const std::function<nlohmann::json(const nlohmann::json&,
                                             const automation::ScriptRunner::Handler&)>& wrapper) {
    const automation::ScriptRunner::Command original = runner.Commands().at(name);
    runner.Register(
        name,
        [wrapper, handler = original.handler](const nlohmann::json& c) {
            return wrapper(c, handler);
        },
        original.help, original.setup);
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    return fuzzsupport::MutateJson(data, size, maxSize, seed, 0, true);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    std::string folder = (fs::temp_directory_path() / "pelmora-fuzz-script-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        return 1;
    }
    g_folder = folder;
    atexit(RemoveFolder);
    engine::Audio::Reset();
    AppOptions options;
    options.headless = true;
    options.dataDir = (fs::path(g_folder) / "data").string();
    // Both live until the process ends; a fuzzing run is one long session.
    g_shell = new AppShell(std::move(options), nullptr);
    g_runner = new automation::ScriptRunner();
    automation::RegisterCoreCommands(*g_runner, *g_shell);
    automation::RegisterUiCommands(*g_runner, *g_shell);
    Wrap(*g_runner, "advance", [](const nlohmann::json& c, const auto& handler) {
        if (c.is_object() && c.contains("ms") && c["ms"].is_number() &&
            c["ms"].get<double>() > 20000) {
            throw automation::CommandError("the fuzz harness runs at most 20 s per line");
        }
        return handler(c);
    });
    Wrap(*g_runner, "screenshot", [](const nlohmann::json& c, const auto& handler) {
        nlohmann::json held = c;
        if (held.is_object() && held.contains("file")) {
            held["file"] = (fs::path(g_folder) / "shot.png").string();
        }
        return handler(held);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(fuzzsupport::Text(data, size));
    std::string line;
    for (int n = 0; n < 64 && std::getline(in, line); ++n) {
        const std::string answer = g_runner->RunLine(line);
        const auto first = line.find_first_not_of(" \t\r");
        if (answer.empty()) {
            if (first != std::string::npos && line[first] != '#') {
                fuzzsupport::Finding("a script line got no answer");
            }
            continue;
        }
        const auto parsed = nlohmann::json::parse(answer, nullptr, false);
        if (!parsed.is_object() || !parsed.contains("ok") || !parsed["ok"].is_boolean()) {
            fuzzsupport::Finding("an answer is not a JSON object with \"ok\"");
        }
    }
    return 0;
}
