#pragma once

#include <cstdint>

class UI;

enum class GameTypeStatus : std::int32_t {
    None = 0,
    Begin = 1,
    Init = 2,
    Update = 3,
    EndShow = 4,
    EndUpdate = 5,
    End = 6,
};

// Base of the game-mode controllers: the few operations the windows use to drive the game.
class CtrlMgr {
  public:
    virtual ~CtrlMgr() = default;
    CtrlMgr() = default;
    CtrlMgr(const CtrlMgr&) = delete;
    CtrlMgr& operator=(const CtrlMgr&) = delete;

    GameTypeStatus _Status = GameTypeStatus::None;

    // The screen of this game mode; may be none.
    virtual UI* _UICtrl() = 0;
    virtual void Close() { _Status = GameTypeStatus::None; }
    virtual void NextLv() {}
    // Counts the level just won without starting the next one (the player went home instead).
    virtual void PassLv() {}
    virtual int GetAllPassNum() { return 0; }
    virtual void ReStart() {}
    virtual void Show() = 0;
};
