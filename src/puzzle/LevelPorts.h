#pragma once

#include <functional>
#include <string>

// What the level logic calls outside the puzzle: the result and revive windows, the celebration
// effect, sounds, the UI root's touchable flag, delayed calls, analytics and the player's
// progress. Each is set by the controller; a port left empty is skipped.

class IContinueWnd {
  public:
    virtual ~IContinueWnd() = default;
    // The revive offer; cb receives isOver (true: no revive).
    virtual void Show(bool isBom, int time, std::function<void(bool)> cb) = 0;
};

class IGameOverWnd {
  public:
    virtual ~IGameOverWnd() = default;
    // The board is cleared; the result, Show with the same stars and seconds, follows once the
    // level's celebration is over. The win is kept from here on, whatever ends the game meanwhile.
    virtual void Won(int /*starNum*/, int /*time*/) {}
    virtual void Show(bool isWin, int starNum, int time) = 0;
};

// The pooled level-cleared fireworks.
class ILipao {
  public:
    virtual ~ILipao() = default;
    virtual void SetValue(float x, float y, int scaleX, int scaleY) = 0;
};

class ISoundPlayer {
  public:
    virtual ~ISoundPlayer() = default;
    virtual void PlayClip(const std::string& name, int num) = 0;
};

class IUiRoot {
  public:
    virtual ~IUiRoot() = default;
    virtual void CanTouch(bool isCan) = 0;
};

class IDelayedCalls {
  public:
    virtual ~IDelayedCalls() = default;
    // Runs act once, seconds of game time from now.
    virtual void DelayedCall(float seconds, std::function<void()> act) = 0;
};

class IAnalytics {
  public:
    virtual ~IAnalytics() = default;
    virtual void StartLevel(int lv) = 0;
};

// The player's progress, kept by the game flow: the highest level reached, the draw of a new
// board's picture set, and the task counter a started level counts for.
class ILevelProgress {
  public:
    virtual ~ILevelProgress() = default;
    virtual int MaxLv() const = 0;
    // The picture set of a new board.
    virtual int DrawTheme() = 0;
    // A level began; maxLv is the highest level reached.
    virtual void CompleteLv(int maxLv) = 0;
};

struct LevelPorts {
    IContinueWnd* continueWnd = nullptr;
    IGameOverWnd* gameOverWnd = nullptr;
    ILipao* lipao = nullptr;
    ISoundPlayer* sound = nullptr;
    IUiRoot* uiRoot = nullptr;
    IDelayedCalls* delayed = nullptr;
    IAnalytics* analytics = nullptr;
    // Without it a new board shows picture set 0 and no level is counted.
    ILevelProgress* progress = nullptr;
};
