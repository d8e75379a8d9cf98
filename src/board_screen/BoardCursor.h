#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/NavKey.h"

class LLLookWnd;

namespace ui {
class GButton;
class GGraph;
}  // namespace ui

// A cell of the board, in the level logic's coordinates (1 .. width, 1 .. height, y down).
struct BoardCell {
    int x = 0;
    int y = 0;
    friend bool operator==(BoardCell, BoardCell) = default;
};

// Where a direction leads from `from` among the cells that hold a tile, skipping the empty ones.
// Left and right go in reading order: along the row, on to the next row past its end (back to
// the row before past its start) and round from the last tile to the first, so right alone
// visits every tile. Up and down take the nearest tile on that side, a step away from the column
// counting twice as much as one along it, and with nothing on that side wrap round to the far
// edge, as if the board went on there. None when no other tile is left.
std::optional<BoardCell> NextTile(BoardCell from, ui::NavKey direction,
                                  const std::vector<BoardCell>& tiles, int width, int height);

// The board played with the keyboard or a gamepad: a frame around one cell that the arrows (or
// the d-pad and the left stick) move from tile to tile. Accept chooses the tile under it through
// the same selection step as a touch; cancel lets go of a chosen tile, and with none chosen it
// pauses like the pause button. The four actions are the hint, reshuffle, bomb and pass buttons
// and the menu is the pause button, each working as a tap on it would (not while it is hidden or
// greyed); a hint also takes the cursor to the first tile of the pair it shows. The frame shows
// from the first key, on the chosen tile if there is one; a tap hides it until the next key. The
// board takes keys only while it is the screen on top and its tiles take touches, until the level
// ends; also after a pause, when the clock waits for the first tile chosen, as after a tap.
class BoardCursor {
  public:
    explicit BoardCursor(LLLookWnd& wnd);
    ~BoardCursor();
    BoardCursor(const BoardCursor&) = delete;
    BoardCursor& operator=(const BoardCursor&) = delete;

    // True when the board took the key.
    bool OnKey(ui::NavKey key);
    // A board was dealt or redrawn: a shown cursor moves to the nearest tile when its cell has
    // none, and stays above the tiles.
    void OnBoardDrawn();

    bool shown() const { return shown_; }
    BoardCell cell() const { return cell_; }

    // Next (Tab, and one-switch play's step) goes through the board in two steps: its rows of
    // tiles, then its other buttons, one after another; accept on a row goes along its tiles,
    // and past its last one back to the rows; accept on a tile chooses it and goes back to its
    // row. Previous goes the other way. A direction leaves it for the cell the frame is on.
    enum class Scan { Off, Rows, Tiles };
    Scan scan() const { return scan_; }
    // The row framed while going through the rows (0 on a button), and the button ringed.
    int scanRow() const { return scan_ == Scan::Rows && scanButton() == nullptr ? scanRow_ : 0; }
    const ui::GButton* scanButton() const;
    // The tile cells now on the board.
    std::vector<BoardCell> Tiles() const;

  private:
    bool TakesKeys() const;
    // The tile nearest to the cursor's cell (the cell itself when it has one).
    void SnapToTile(const std::vector<BoardCell>& tiles);
    void Show();
    void Place();
    // Speech: the picture under the frame, with its row and column.
    void SayTile() const;
    void OnTouch();
    void Press(ui::GButton* button);
    // The rows with tiles (their y) and the board's other buttons, in the order they are gone
    // through.
    struct ScanItem {
        int row = 0;
        ui::GButton* button = nullptr;
    };
    std::vector<ScanItem> ScanItems() const;
    void Step(bool forward);
    void Choose();
    void LeaveScan();
    void Ring(ui::GButton* button);
    // The frame round a rectangle of the board's layer.
    void Frame(float x, float y, float w, float h);

    LLLookWnd& wnd_;
    int handle_ = 0;
    int touchHandle_ = 0;
    ui::GGraph* frame_ = nullptr;
    ui::GGraph* rim_ = nullptr;
    std::weak_ptr<void> frameToken_;
    bool shown_ = false;
    BoardCell cell_;
    Scan scan_ = Scan::Off;
    int scanRow_ = 0;
    ui::GButton* ringed_ = nullptr;
    std::weak_ptr<void> ringedToken_;
};
