#pragma once

#include <functional>
#include <memory>

// The online reward controller built on the home screen's gift button.
class IOnlineReward {
  public:
    virtual ~IOnlineReward() = default;
    // t1: the frame's duration in ms.
    virtual void Update(int t1) = 0;
};

// The online gift window as the gift button reaches it; the windows make it.
class IOnlineRewradWnd {
  public:
    virtual ~IOnlineRewradWnd() = default;
    // Built and not yet closed.
    virtual bool IsOpen() const = 0;
    virtual void Show() = 0;
    // The button's own update passed on (the window's Update(tick, 0)).
    virtual void Update(int tick) = 0;
};

// What the gift button uses of the windows, plugged in when the game starts (next to the shop's
// openers). Without a window maker a ready press only sounds and restarts the countdown.
struct OnlineGiftLinks {
    std::function<std::unique_ptr<IOnlineRewradWnd>()> makeWindow;
    // The windows' button sound.
    std::function<void()> buttonSound;

    static OnlineGiftLinks& Get();
};
