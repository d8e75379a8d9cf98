#pragma once

// The show/hide interface through which a game-mode controller drives its screen without
// knowing its class; every window implements it.
class UI {
  public:
    virtual ~UI() = default;
    // Make the screen visible and bring it to the front.
    virtual void Show() = 0;
    // Make it invisible without destroying it.
    virtual void Hide() = 0;
};
