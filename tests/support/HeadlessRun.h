#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace testsupport {

// What a headless session of the built program printed: its raw answer lines, the ones that are
// JSON, and how it ended.
struct HeadlessSession {
    std::vector<std::string> lines;
    std::vector<nlohmann::json> answers;
    int status = -1;  // exit status when it exited, otherwise -1
    int signal = 0;   // the signal that ended it, if any
    bool allJson = true;

    // The answer to the command with this id (null when there is none).
    const nlohmann::json& Answer(int id) const {
        for (const auto& a : answers) {
            if (a.contains("id") && a["id"] == id) {
                return a;
            }
        }
        static const nlohmann::json none;
        return none;
    }
};

// Runs `pelmora --headless --data-dir DATA --script SCRIPT` and collects every answer line.
// `extraArgs` are added as they stand (the tests quote them themselves).
inline HeadlessSession RunHeadless(const std::string& script, const std::string& dataDir,
                                   const std::string& extraArgs = {}) {
    const std::string command = std::string("'") + PELMORA_PELMORA_EXE +
                                "' --headless --data-dir '" + dataDir + "' --script '" + script +
                                "' " + extraArgs + " 2>/dev/null";
    HeadlessSession s;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return s;
    }
    std::string line;
    char buf[4096];
    while (fgets(buf, sizeof buf, pipe) != nullptr) {
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            auto j = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
            s.allJson = s.allJson && !j.is_discarded();
            if (!j.is_discarded()) {
                s.answers.push_back(std::move(j));
            }
            s.lines.push_back(std::move(line));
            line.clear();
        }
    }
    const int raw = pclose(pipe);
    if (WIFEXITED(raw)) {
        s.status = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        s.signal = WTERMSIG(raw);
    }
    return s;
}

// Writes the script lines into the folder and runs them on a data folder of its own there.
inline HeadlessSession RunScriptLines(const TempDir& dir, const std::vector<std::string>& lines,
                                      const std::string& extraArgs = {}) {
    const std::string file = dir.File("script.jsonl");
    {
        std::ofstream out(file);
        for (const auto& line : lines) {
            out << line << "\n";
        }
    }
    return RunHeadless(file, dir.File("data"), extraArgs);
}

}  // namespace testsupport
