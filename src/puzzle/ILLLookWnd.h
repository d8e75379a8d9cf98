#pragma once

#include <vector>

class LLLBox;
class LLLookLogic;

// The board screen as the level logic sees it. The real window implements it; tests and the
// benchmark use doubles.
class ILLLookWnd {
  public:
    virtual ~ILLLookWnd() = default;

    // A level play begins: reset the heads-up display.
    virtual void BeginGame() = 0;
    // Once per clock step while the clock runs: refresh the time bar, save the clock through the
    // logic and count the bomb tile down; true when the bomb tile's time has run out.
    virtual bool UpdateBar(int curTime, int allTime) = 0;
    // The clock's reading after the step, shown in the frame that took it: the bar and the
    // seconds beside it, nothing else.
    virtual void ShowClock(int /*curTime*/, int /*allTime*/) {}
    // Clock ms, from a clock reading curTime, until what the board shows of the clock and of
    // the bomb next changes: 0 when it shows another reading already (the next frame shows it).
    // A loop that sleeps while nothing moves wakes for it; 0 keeps the frames coming.
    virtual double MsToClockChange(int /*curTime*/, int /*allTime*/) const { return 0; }
    // Rebuild the whole board from the logic's tiles.
    virtual void RestartDraw(std::vector<LLLBox*>& box, LLLookLogic& logic, int maxWidth,
                             int maxHeight) = 0;
    // Move the tiles to their cells after a shift (b: a shift rule ran), then check whether a
    // pair can still be linked and reshuffle when none can.
    virtual void MoveXY(bool b) = 0;
    // Every clock step, in every state: drives the tutorial's pointing hand.
    virtual void YinDaoUpdate() = 0;
    // The bomb tool removed these tiles.
    virtual void Bom(std::vector<LLLBox*>& removeBox) = 0;
    // The bomb countdown ends (tile gone, or the player revived after it went off).
    virtual void SetDestroyBom() = 0;
    // The level-cleared animation.
    virtual void ShowLevelUp() = 0;
    // Position of the window's component, for the celebration effect.
    virtual float WndX() const = 0;
    virtual float WndY() const = 0;
};
