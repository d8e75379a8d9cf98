#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace testsupport {

// A command without members, to add them to: Cmd("tap") + path.
inline nlohmann::json Cmd(const std::string& name) {
    nlohmann::json command = nlohmann::json::object();
    command["cmd"] = name;
    return command;
}

// The built program running headless in a child process, driven one command at a time: each
// command is written to its standard input and its one answer line read back before the next, so
// a test can look at the screen before it decides what the player does next. Closing it (or the
// destructor) ends its input, which ends the session; the exit status is then known.
class LiveProgram {
  public:
    LiveProgram(const std::string& dataDir, const std::vector<std::string>& extraArgs = {}) {
        // A program that has died must fail the test, not end it: writes to it then fail instead of
        // raising the broken-pipe signal.
        std::signal(SIGPIPE, SIG_IGN);
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            throw std::runtime_error("pipe");
        }
        std::vector<std::string> args = {PELMORA_PELMORA_EXE, "--headless", "--data-dir", dataDir,
                                         "--script",          "-"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        pid_ = fork();
        if (pid_ < 0) {
            throw std::runtime_error("fork");
        }
        if (pid_ == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDERR_FILENO);
            close(toChild[1]);
            close(fromChild[0]);
            std::vector<char*> argv;
            for (auto& a : args) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        in_ = fdopen(toChild[1], "w");
        out_ = fdopen(fromChild[0], "r");
    }
    ~LiveProgram() { Close(); }
    LiveProgram(const LiveProgram&) = delete;
    LiveProgram& operator=(const LiveProgram&) = delete;

    // The answer to one command; null once the program has stopped answering.
    nlohmann::json Send(const nlohmann::json& command) {
        if (in_ == nullptr) {
            return nullptr;
        }
        const std::string line = command.dump() + "\n";
        std::fputs(line.c_str(), in_);
        std::fflush(in_);
        std::string answer;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, out_) != nullptr) {
            answer += buf;
            if (!answer.empty() && answer.back() == '\n') {
                return nlohmann::json::parse(answer, nullptr, /*allow_exceptions=*/false);
            }
        }
        return nullptr;
    }

    // Stops the program outright, as the system stops a game it kills: between two commands, so
    // at a moment the test knows. Nothing it had not yet written to its store survives.
    void Kill() {
        if (pid_ > 0) {
            KillChild(pid_);
            pid_ = -1;
        }
        Close();
    }

    // Ends the input and waits for the program; its exit status (-1 when a signal ended it).
    int Close() {
        if (in_ != nullptr) {
            std::fclose(in_);
            in_ = nullptr;
        }
        if (out_ != nullptr) {
            std::fclose(out_);
            out_ = nullptr;
        }
        if (pid_ > 0) {
            int raw = 0;
            waitpid(pid_, &raw, 0);
            pid_ = -1;
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        }
        return status_;
    }

  private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    int status_ = -1;
};

}  // namespace testsupport
