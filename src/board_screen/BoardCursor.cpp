#include "board_screen/BoardCursor.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "board_screen/LLLookWnd.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GRoot.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "windows/UIBase.h"

using ui::NavKey;

std::optional<BoardCell> NextTile(BoardCell from, NavKey direction,
                                  const std::vector<BoardCell>& tiles, int /*width*/, int height) {
    const auto others = [&tiles, from] {
        return std::any_of(tiles.begin(), tiles.end(), [from](BoardCell t) { return t != from; });
    };
    if (direction == NavKey::Left || direction == NavKey::Right) {
        if (!others()) {
            return std::nullopt;
        }
        // Reading order: along the row, then on to the next row (or back to the one before),
        // and round from the last tile to the first.
        const auto order = [](BoardCell c) { return std::pair(c.y, c.x); };
        const bool forward = direction == NavKey::Right;
        std::optional<BoardCell> best;
        std::optional<BoardCell> wrap;
        for (const BoardCell& t : tiles) {
            if (t == from) {
                continue;
            }
            const bool ahead = forward ? order(t) > order(from) : order(t) < order(from);
            const auto nearer = [&](const std::optional<BoardCell>& b) {
                return !b || (forward ? order(t) < order(*b) : order(t) > order(*b));
            };
            if (ahead && nearer(best)) {
                best = t;
            }
            if (!ahead && nearer(wrap)) {
                wrap = t;
            }
        }
        return best ? best : wrap;
    }
    if (direction != NavKey::Up && direction != NavKey::Down) {
        return std::nullopt;
    }
    const int sign = direction == NavKey::Down ? 1 : -1;
    // Far enough that any wrapped step is longer than any plain one.
    const int span = height + 2;
    std::optional<BoardCell> best;
    long bestScore = std::numeric_limits<long>::max();
    long bestSide = 0;
    for (const bool wrapped : {false, true}) {
        for (const BoardCell& t : tiles) {
            if (t == from) {
                continue;
            }
            int along = sign * (t.y - from.y);
            const int side = std::abs(t.x - from.x);
            if ((along > 0) == wrapped) {
                continue;
            }
            if (wrapped) {
                along += span;  // round the edge
            }
            const long score = along + 2L * side;
            // Ties go to the tile nearer the column, then to the left one.
            const long sideKey = side * 1000L + t.x;
            if (score < bestScore || (score == bestScore && sideKey < bestSide)) {
                best = t;
                bestScore = score;
                bestSide = sideKey;
            }
        }
        if (best) {
            break;
        }
    }
    return best;
}

namespace {

constexpr float kMargin = 7;
constexpr ui::Color kGold{255, 214, 64, 255};
constexpr ui::Color kInk{20, 24, 48, 170};
constexpr ui::Color kGlow{255, 214, 64, 56};
constexpr ui::Color kNone{0, 0, 0, 0};

bool IsDirection(NavKey k) {
    return k == NavKey::Up || k == NavKey::Down || k == NavKey::Left || k == NavKey::Right;
}

}  // namespace

BoardCursor::BoardCursor(LLLookWnd& wnd) : wnd_(wnd) {
    handle_ = ui::GRoot::inst().AddNavHandler([this](NavKey key) { return OnKey(key); });
    touchHandle_ = ui::GRoot::inst().AddTouchWatcher([this] { OnTouch(); });
}

BoardCursor::~BoardCursor() {
    ui::GRoot::inst().RemoveNavHandler(handle_);
    ui::GRoot::inst().RemoveTouchWatcher(touchHandle_);
}

void BoardCursor::OnTouch() {
    if (!shown_) {
        return;
    }
    shown_ = false;
    if (!frameToken_.expired()) {
        rim_->visible(false);
        frame_->visible(false);
    }
}

std::vector<BoardCell> BoardCursor::Tiles() const {
    std::vector<BoardCell> out;
    for (const ui::GButton* b : wnd_._BoxComs) {
        if (const LLLBox* t = LLLookWnd::TileOf(b)) {
            out.push_back({t->X, t->Y});
        }
    }
    return out;
}

namespace {

// A toast over the board leaves the keys to it, as it leaves the touches on the board to the tiles.
bool IsPassingNotice(const ui::GObject* object) {
    for (const WindowBase* w : WindowBase::OpenWindows()) {
        if (w->Wnd == object) {
            return !w->HoldsKeys();
        }
    }
    return false;
}

}  // namespace

bool BoardCursor::TakesKeys() const {
    const ui::GRoot& root = ui::GRoot::inst();
    if (wnd_.Wnd == nullptr || !wnd_.Wnd->onStageVisible() || wnd_._Boxs == nullptr ||
        wnd_._Logic == nullptr || !root.touchable()) {
        return false;
    }
    // Paused with nothing above it, the pause window has been left: the keys play on, and the
    // first tile chosen starts the clock again, as a tap would.
    const LLKStatus status = wnd_._Logic->_Status;
    if (status == LLKStatus::End) {
        return false;
    }
    // Another screen above the board (a window, an advertisement) has the keys.
    const int index = root.GetChildIndex(wnd_.Wnd);
    if (index < 0) {
        return false;
    }
    for (int i = index + 1; i < root.numChildren(); ++i) {
        const ui::GObject* above = root.GetChildAt(i);
        if (above->visible() && !IsPassingNotice(above)) {
            return false;
        }
    }
    return true;
}

bool BoardCursor::OnKey(NavKey key) {
    if (!TakesKeys()) {
        return false;
    }
    const std::vector<BoardCell> tiles = Tiles();
    if (IsDirection(key) || key == NavKey::Accept) {
        if (!shown_) {
            Show();
            return true;
        }
        const bool onTile = std::find(tiles.begin(), tiles.end(), cell_) != tiles.end();
        if (key == NavKey::Accept && onTile) {
            Press(wnd_.FindBox(cell_.x, cell_.y));
            return true;
        }
        if (key == NavKey::Accept) {
            // The tile under the frame has gone: accept first goes to the nearest one left.
            SnapToTile(tiles);
        } else if (const auto next = NextTile(cell_, key, tiles, wnd_._Logic->_MaxWidth,
                                              wnd_._Logic->_MaxHeight)) {
            cell_ = *next;
        }
        Place();
        return true;
    }
    switch (key) {
        case NavKey::Cancel:
            if (wnd_._A != nullptr) {
                wnd_.Deselect();
            } else {
                Press(wnd_._Pause);
            }
            return true;
        case NavKey::Action1:
            Press(wnd_._TipBtn);
            // The hint shows a pair: the cursor goes to its first tile, one key from choosing it.
            if (const LLLBox* tip = LLLookWnd::TileOf(wnd_._TipA);
                shown_ && wnd_.isTiping && tip != nullptr) {
                cell_ = {tip->X, tip->Y};
                Place();
            }
            return true;
        case NavKey::Action2:
            Press(wnd_._RefashBtn);
            return true;
        case NavKey::Action3:
            Press(wnd_._BomBtn);
            return true;
        case NavKey::Action4:
            Press(wnd_._PassBtn);
            return true;
        case NavKey::Menu:
            Press(wnd_._Pause);
            return true;
        default:
            return false;
    }
}

void BoardCursor::SnapToTile(const std::vector<BoardCell>& tiles) {
    if (tiles.empty() || std::find(tiles.begin(), tiles.end(), cell_) != tiles.end()) {
        return;
    }
    cell_ = *std::min_element(tiles.begin(), tiles.end(), [this](BoardCell a, BoardCell b) {
        return std::abs(a.x - cell_.x) + std::abs(a.y - cell_.y) <
               std::abs(b.x - cell_.x) + std::abs(b.y - cell_.y);
    });
}

void BoardCursor::OnBoardDrawn() {
    if (!shown_ || wnd_._Boxs == nullptr) {
        return;
    }
    SnapToTile(Tiles());
    Place();
}

void BoardCursor::Press(ui::GButton* button) {
    // As a tap would: not on a button the player cannot see or touch.
    if (button != nullptr && button->onStageVisible() && button->touchable() && !button->grayed()) {
        button->FireClick();
    }
}

void BoardCursor::Show() {
    const std::vector<BoardCell> tiles = Tiles();
    shown_ = true;
    if (const ui::GButton* a = wnd_._A; a != nullptr && LLLookWnd::TileOf(a) != nullptr) {
        cell_ = {LLLookWnd::TileOf(a)->X, LLLookWnd::TileOf(a)->Y};
    } else if (std::find(tiles.begin(), tiles.end(), cell_) == tiles.end() && !tiles.empty()) {
        // The first tile in reading order; back after a tap hid it, the cursor stays on its tile.
        cell_ = *std::min_element(tiles.begin(), tiles.end(), [](BoardCell a, BoardCell b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
    }
    Place();
}

void BoardCursor::Place() {
    ui::GComponent* layer = wnd_._Boxs;
    if (frameToken_.expired()) {
        // Two outlines, a dark one under a gold one, so the frame reads on light tiles and on the
        // dark ground alike.
        auto rim = std::make_unique<ui::GGraph>();
        rim->name("cursorRim");
        rim->touchable(false);
        auto frame = std::make_unique<ui::GGraph>();
        frame->name("cursor");
        frame->touchable(false);
        rim_ = static_cast<ui::GGraph*>(layer->AddChild(std::move(rim)));
        frame_ = static_cast<ui::GGraph*>(layer->AddChild(std::move(frame)));
        frameToken_ = frame_->token();
    }
    // The frame keeps to its cell's share of the gap between tiles, on every board size.
    const auto tile = static_cast<float>(wnd_._SingleSize);
    const float margin = std::clamp(tile * 0.08f, 3.0f, kMargin);
    const float line = std::clamp(tile * 0.075f, 4.0f, 6.0f);
    const float size = tile + 2 * margin;
    const float x = static_cast<float>(wnd_.GetX(cell_.x)) - margin;
    const float y = static_cast<float>(wnd_.GetY(cell_.y)) - margin;
    rim_->SetSize(size + 4, size + 4);
    rim_->SetXY(x - 2, y - 2);
    rim_->DrawRoundRect(tile * 0.2f + 2, line + 4, kInk, kNone);
    frame_->SetSize(size, size);
    frame_->SetXY(x, y);
    frame_->DrawRoundRect(tile * 0.2f, line, kGold, kGlow);
    // Above the tiles, which may have been added since.
    layer->SetChildIndex(rim_, layer->numChildren() - 1);
    layer->SetChildIndex(frame_, layer->numChildren() - 1);
    rim_->visible(shown_);
    frame_->visible(shown_);
}
