#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ProcessState.h"
#include "economy/MyData.h"
#include "flow/GameCtrl.h"
#include "flow/ImgMgr.h"
#include "flow/LLLookCtrl.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Random.h"
#include "puzzle/LLLookLogic.h"
#include "support/RecordingBoardScreen.h"
#include "support/RecordingLevelPorts.h"

// One run of the game without a screen: the frame loop on a manual clock, the timer manager,
// the preference store on a data folder (or in memory), and the puzzle controller with a
// recording board screen and recording windows. Destroying it and building another on the same
// folder is a restart of the process.
class GameWorld {
  public:
    explicit GameWorld(const std::filesystem::path& dataDir = {}) : loop(clock) {
        ResetProcessState();
        if (dataDir.empty()) {
            engine::PlatformStore::OpenInMemory();
        } else {
            engine::PlatformStore::Open(dataDir.string());
        }
        auto& main = loop.CreateObject("main");
        timers = main.AddComponent<Tesk::Time::TimeMgr>();
        prefs = main.AddComponent<PlayerPrefsMgr>();
        loop.Tick();
        ImgMgr::Open();
        MyData::Load();
    }

    // Builds the puzzle controller, as the main window does; store presets go before this.
    LLLookCtrl& StartController() {
        auto owned = std::make_unique<LLLookCtrl>();
        ctrl = owned.get();
        ctrl->SetScreenProvider([this] { return BoardScreen{&screen, &screen}; });
        ctrl->SetPorts(ports.Ports());
        GameCtrl::SelectGame(std::move(owned));
        return *ctrl;
    }

    // Builds the controller past the first run (no tutorial) at the given level and shows it.
    LLLookCtrl& ShowLevel(int lv) {
        PlayerPrefsMgr::SetInt("IsGuide", 1);
        PlayerPrefsMgr::SetInt("LLKMaxNum", lv);
        StartController();
        ctrl->Show();
        return *ctrl;
    }

    // Runs frames of 16 ms until the level play is decided; false if it was not within maxMs.
    bool RunUntilEnd(std::int64_t maxMs) {
        for (std::int64_t t = 0; t < maxMs; t += 16) {
            if (logic()._Status == LLKStatus::End) {
                return true;
            }
            Run(16);
        }
        return logic()._Status == LLKStatus::End;
    }
    ~GameWorld() {
        // The controller goes while the timer manager it registered with still exists.
        GameCtrl::ResetForTests();
        loop.Quit();
        ResetProcessState();
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    LLLookLogic& logic() const { return *ctrl->_Logic; }
    // Runs frames of 16 ms for the given time.
    void Run(std::int64_t ms, std::int64_t stepMs = 16) { loop.RunForMs(clock, ms, stepMs); }

    engine::ManualClock clock;
    engine::FrameLoop loop;
    Tesk::Time::TimeMgr* timers = nullptr;
    PlayerPrefsMgr* prefs = nullptr;
    RecordingBoardScreen screen;
    RecordingLevelPorts ports;
    LLLookCtrl* ctrl = nullptr;
};
