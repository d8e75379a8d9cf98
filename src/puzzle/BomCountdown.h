#pragma once

#include <vector>

class ILLLookWnd;
class LLLBox;

// The countdown of the board's bomb tile, the rule the board screen steps once per clock step.
// There is at most one: the tile with a countdown that the screen drew last. A redraw starts
// over (the level logic clears the countdown of every tile it draws again), and a tile that left
// play is noticed by its cleared length, which the pool's reset sets to 0.
class BomCountdown {
  public:
    enum class State {
        None,      // no bomb tile on the board
        Counting,  // time left
        Ended,     // the tile left play; the countdown is over and counts as cleared
        Exploded,  // the time ran out
    };

    struct Step {
        State state = State::None;
        // The whole seconds to write on the tile when they changed in this step, else -1. The
        // tile shows nothing until fewer than ten seconds are left.
        int digit = -1;
    };

    BomCountdown() = default;
    // The countdown of the last tile of a drawn board whose bomb time is above 0, or none.
    static BomCountdown Of(const std::vector<LLLBox*>& box);

    LLLBox* Tile() const { return tile_; }
    bool Active() const { return tile_ != nullptr; }

    // The whole milliseconds a frame of frameMs counts for: fractions of a millisecond are
    // dropped, but a whole frame that arrives as 16.999… through floating-point seconds counts
    // 17. Negative and undefined lengths count 0.
    static int ElapsedMs(double frameMs);
    // The length of the game's last frame in milliseconds, as the timer manager's frame loop
    // measured it; 16 without one.
    static double FrameMs();

    // One clock step of frameMs milliseconds (see ElapsedMs). Ended also ends the countdown; the
    // screen then reports the cleared bomb. An exploded countdown stays on its tile until the
    // screen ends it (the player's revive).
    Step Advance(double frameMs);
    // The step the board screen takes in UpdateBar: the game's last frame (FrameMs) at the
    // clock's pace (access_options::Clock), and a
    // countdown that ended goes to the screen's SetDestroyBom.
    Step CountDown(ILLLookWnd& wnd);
    void End() { tile_ = nullptr; }

  private:
    explicit BomCountdown(LLLBox* tile) : tile_(tile) {}

    LLLBox* tile_ = nullptr;
    // The digit the tile shows; 0 until the first is written.
    int shown_ = 0;
    // The half millisecond a half-speed clock owes.
    int carry_ = 0;
};
