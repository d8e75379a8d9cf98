#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/LiveProgram.h"

namespace testsupport {

// The built program, headless, answering one automation command at a time, with the steps the
// end-to-end tests of keeping and paying share: every answer must come (a game that stopped
// answering fails the test), and the game can be quit or killed between two commands.
class LiveGame {
  public:
    explicit LiveGame(const std::string& dataDir, const std::vector<std::string>& args = {})
        : game_(dataDir, args) {}

    nlohmann::json Send(const nlohmann::json& command) {
        nlohmann::json answer = game_.Send(command);
        EXPECT_FALSE(answer.is_null()) << "the game stopped answering at " << command.dump();
        return answer;
    }
    // `step` 0 keeps the program's own frame step.
    void Advance(std::int64_t ms, int step = 0) {
        nlohmann::json c = {{"cmd", "advance"}, {"ms", ms}};
        if (step > 0) {
            c["step"] = step;
        }
        Send(c);
    }
    bool Tap(const std::string& path) {
        const nlohmann::json a = Send({{"cmd", "tap"}, {"path", path}});
        EXPECT_TRUE(a.value("ok", false)) << a.dump();
        return a.value("ok", false);
    }
    // Whether the window is on screen and not closing.
    bool Shows(const std::string& window) {
        const nlohmann::json answer = Send({{"cmd", "windows"}});
        for (const nlohmann::json& w : answer["windows"]) {
            if (w["name"] == window && w["visible"].get<bool>() && !w["closing"].get<bool>()) {
                return true;
            }
        }
        return false;
    }
    // Runs 100 ms frames until the window is on screen; whether it came.
    bool AdvanceUntilShown(const std::string& window, int maxMs) {
        for (int t = 0; t < maxMs && !Shows(window); t += 100) {
            Advance(100);
        }
        return Shows(window);
    }
    int Coins() { return Send({{"cmd", "wallet"}})["coins"]; }
    // A stored whole number.
    int Int(const std::string& key) {
        return Send({{"cmd", "prefs"}, {"int", nlohmann::json::array({key})}})["values"][key];
    }
    void Key(const std::string& key) { Send({{"cmd", "key"}, {"key", key}}); }
    nlohmann::json Object(const std::string& path) {
        return Send({{"cmd", "object"}, {"path", path}})["object"];
    }
    // The object's text, "?" when it has none.
    std::string Text(const std::string& path) { return Object(path).value("text", "?"); }
    nlohmann::json Board() { return Send({{"cmd", "board"}}); }
    void Kill() { game_.Kill(); }
    // Ends the program without a quit command; its exit status.
    int Close() { return game_.Close(); }
    // Quits as the player does; the program's exit status.
    int Quit() {
        Send({{"cmd", "quit"}});
        return game_.Close();
    }

  private:
    LiveProgram game_;
};

// A live game on the home screen: the guided first run done (with `presets` stored before the
// start), both generators seeded, the network online and the first screens played for 2 s.
class HomeGame : public LiveGame {
  public:
    explicit HomeGame(const std::string& dataDir, nlohmann::json presets = nlohmann::json::object())
        : LiveGame(dataDir, {"--config", "native.network=online"}) {
        presets["IsGuide"] = 1;
        Send({{"cmd", "preset"}, {"values", presets}});
        Send({{"cmd", "seed"}, {"value", 7}, {"generator", "both"}});
        Advance(2000);
    }
};

}  // namespace testsupport
