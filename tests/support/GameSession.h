#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppShell.h"
#include "app/automation/Commands.h"
#include "app/automation/ScriptRunner.h"
#include "platform/engine/Log.h"
#include "support/TempDir.h"

namespace testsupport {

// The whole program in this process, headless, driven by the automation commands exactly as a
// script would drive it, so a test can also reach in between two commands (plug a window link,
// close a window by code).
class GameSession {
  public:
    explicit GameSession(const std::string& name, std::vector<std::string> config = {})
        : dir_(name) {
        engine::Log::SetEcho(false);
        AppOptions options;
        options.headless = true;
        options.dataDir = dir_.File("data");
        // The ads need a network; the desktop is told it has one whatever this machine's is.
        config.emplace_back("native.network=online");
        options.config = std::move(config);
        shell_ = std::make_unique<AppShell>(options, nullptr);
        automation::RegisterCoreCommands(runner_, *shell_);
        automation::RegisterUiCommands(runner_, *shell_);
        automation::RegisterGameCommands(runner_, *shell_);
        automation::RegisterTaskCommands(runner_, *shell_);
        automation::RegisterAdsCommands(runner_, *shell_);
    }

    nlohmann::json Send(const nlohmann::json& command) {
        return nlohmann::json::parse(runner_.RunLine(command.dump()));
    }
    nlohmann::json Advance(std::int64_t ms) { return Send({{"cmd", "advance"}, {"ms", ms}}); }
    nlohmann::json Tap(const std::string& path) { return Send({{"cmd", "tap"}, {"path", path}}); }
    // One object's state (null when it is not there).
    nlohmann::json Object(const std::string& path) {
        return Send({{"cmd", "object"}, {"path", path}})["object"];
    }
    // The names of the open windows that are not closing, bottom first.
    std::vector<std::string> Windows() {
        std::vector<std::string> out;
        const nlohmann::json answer = Send({{"cmd", "windows"}});
        for (const auto& w : answer["windows"]) {
            if (!w["closing"].get<bool>()) {
                out.push_back(w["name"]);
            }
        }
        return out;
    }
    bool IsOpen(const std::string& window) {
        for (const auto& w : Windows()) {
            if (w == window) {
                return true;
            }
        }
        return false;
    }
    int Coins() { return Send({{"cmd", "wallet"}})["coins"]; }
    // The balance the coin displays show: without coins still flying in.
    int ShownCoins() { return Send({{"cmd", "wallet"}})["shown"]; }
    // Runs frames in steps of stepMs until done holds (at most maxMs); whether it held.
    template <class F>
    bool AdvanceUntil(F done, std::int64_t maxMs, std::int64_t stepMs = 100) {
        for (std::int64_t t = 0; t < maxMs && !done(); t += stepMs) {
            Advance(stepMs);
        }
        return done();
    }

    // Presets the level (past the tutorial), starts the game and opens the level.
    void StartLevel(int lv, nlohmann::json presets = nlohmann::json::object()) {
        presets["IsGuide"] = 1;
        presets["LLKMaxNum"] = lv;
        // The bomb tile's one-time explanation would cover the board; it has tests of its own.
        if (!presets.contains("BomTipWnd")) {
            presets["BomTipWnd"] = 1;
        }
        Send({{"cmd", "preset"}, {"values", presets}});
        Send({{"cmd", "seed"}, {"value", 7}, {"generator", "both"}});
        Advance(2000);
        Tap("MainWnd/LoginBtn");
        Advance(2000);
    }

    const TempDir& dir() const { return dir_; }
    AppShell& shell() { return *shell_; }

  private:
    TempDir dir_;
    std::unique_ptr<AppShell> shell_;
    automation::ScriptRunner runner_;
};

}  // namespace testsupport
