#include "board_screen/BoardCursor.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "board_screen/LLLookWnd.h"
#include "flow/Narration.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GRoot.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "windows/TaskTexts.h"
#include "windows/UIBase.h"
#include "windows/WindowFocus.h"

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
    LeaveScan();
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
    // Another screen above the board (a window, an advertisement) has the keys; the tutorial's
    // finger, which takes no touches either, does not.
    const int index = root.GetChildIndex(wnd_.Wnd);
    if (index < 0) {
        return false;
    }
    for (int i = index + 1; i < root.numChildren(); ++i) {
        const ui::GObject* above = root.GetChildAt(i);
        if (above->visible() && above->touchable() && !IsPassingNotice(above)) {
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
    if (key == NavKey::Next || key == NavKey::Previous) {
        if (!shown_ || scan_ == Scan::Off) {
            if (!shown_) {
                Show();
            }
            // From the row the frame is on.
            scan_ = Scan::Rows;
            scanRow_ = cell_.y;
            Place();
            return true;
        }
        Step(key == NavKey::Next);
        return true;
    }
    if (key == NavKey::Accept && shown_ && scan_ != Scan::Off) {
        Choose();
        return true;
    }
    if (IsDirection(key)) {
        LeaveScan();
    }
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
        SayTile();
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
                SayTile();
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
    SayTile();
}

void BoardCursor::SayTile() const {
    const ui::GButton* button = wnd_.FindBox(cell_.x, cell_.y);
    if (const LLLBox* tile = LLLookWnd::TileOf(button)) {
        narration::Say(narration::TileWords(tile->_BigImgIndex, tile->_ImgIndex, cell_.y, cell_.x));
    }
}

std::vector<BoardCursor::ScanItem> BoardCursor::ScanItems() const {
    std::vector<ScanItem> items;
    std::vector<int> rows;
    for (const BoardCell& t : Tiles()) {
        rows.push_back(t.y);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int y : rows) {
        items.push_back({y, nullptr});
    }
    // The screen's other buttons in reading order.
    std::vector<ui::GButton*> buttons;
    std::vector<ui::Rect> rects;
    for (ui::GButton* b : window_focus::Focusable(*wnd_.Wnd)) {
        if (LLLookWnd::TileOf(b) == nullptr) {
            buttons.push_back(b);
            rects.push_back(b->TransformRect({0, 0, b->width(), b->height()}, nullptr));
        }
    }
    const bool rtl = task_texts::RightToLeft();
    int at = window_focus::FirstIndex(rects, rtl);
    for (std::size_t n = 0; at >= 0 && n < buttons.size(); ++n) {
        items.push_back({0, buttons[static_cast<std::size_t>(at)]});
        at = window_focus::NextIndex(rects, at, NavKey::Next, rtl);
    }
    return items;
}

const ui::GButton* BoardCursor::scanButton() const {
    return scan_ == Scan::Rows && !ringedToken_.expired() ? ringed_ : nullptr;
}

void BoardCursor::Step(bool forward) {
    if (scan_ == Scan::Tiles) {
        // Along the row in reading order (right to left in Arabic), and past its end back to
        // the rows.
        const bool rightward = forward != task_texts::RightToLeft();
        std::optional<BoardCell> next;
        for (const BoardCell& t : Tiles()) {
            if (t.y != cell_.y) {
                continue;
            }
            const bool ahead = rightward ? t.x > cell_.x : t.x < cell_.x;
            if (ahead && (!next || (rightward ? t.x < next->x : t.x > next->x))) {
                next = t;
            }
        }
        if (next) {
            cell_ = *next;
        } else {
            scan_ = Scan::Rows;
            scanRow_ = cell_.y;
        }
        Place();
        return;
    }
    const std::vector<ScanItem> items = ScanItems();
    if (items.empty()) {
        return;
    }
    // Where the frame is among them: a row or a button that has gone since counts as the place
    // it left.
    const ui::GButton* button = scanButton();
    const std::size_t n = items.size();
    std::size_t at = 0;
    bool exact = false;
    if (button != nullptr) {
        for (std::size_t i = 0; i < n; ++i) {
            if (items[i].button == button) {
                at = i;
                exact = true;
                break;
            }
        }
    } else {
        while (at < n && items[at].button == nullptr && items[at].row < scanRow_) {
            ++at;
        }
        exact = at < n && items[at].button == nullptr && items[at].row == scanRow_;
    }
    const std::size_t next =
        exact ? (forward ? at + 1 : at + n - 1) % n : (forward ? at % n : (at + n - 1) % n);
    Ring(items[next].button);
    if (items[next].button == nullptr) {
        scanRow_ = items[next].row;
    }
    Place();
}

void BoardCursor::Choose() {
    if (scan_ == Scan::Rows) {
        if (ui::GButton* button = ringed_; scanButton() != nullptr) {
            // What it opens has the focus now; back on the board the next step starts again at
            // the rows.
            LeaveScan();
            Press(button);
            return;
        }
        // Along the row, from its first tile in reading order.
        std::optional<BoardCell> first;
        const bool rtl = task_texts::RightToLeft();
        for (const BoardCell& t : Tiles()) {
            if (t.y == scanRow_ && (!first || (rtl ? t.x > first->x : t.x < first->x))) {
                first = t;
            }
        }
        if (first) {
            scan_ = Scan::Tiles;
            cell_ = *first;
            Place();
        }
        return;
    }
    const int row = cell_.y;
    Press(wnd_.FindBox(cell_.x, cell_.y));
    // Back to the rows, on this one.
    if (scan_ == Scan::Tiles) {
        scan_ = Scan::Rows;
        scanRow_ = row;
        if (shown_ && !frameToken_.expired()) {
            Place();
        }
    }
}

void BoardCursor::LeaveScan() {
    Ring(nullptr);
    scan_ = Scan::Off;
}

void BoardCursor::Ring(ui::GButton* button) {
    if (!ringedToken_.expired() && ringed_ != nullptr) {
        window_focus::RemoveRing(*ringed_);
    }
    ringed_ = button;
    ringedToken_ = button != nullptr ? button->token() : std::weak_ptr<void>();
    if (button != nullptr) {
        window_focus::DrawRing(*button);
    }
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
    const auto tile = static_cast<float>(wnd_._SingleSize);
    const auto x = static_cast<float>(wnd_.GetX(cell_.x));
    const auto y = static_cast<float>(wnd_.GetY(cell_.y));
    bool onButton = false;
    if (scan_ == Scan::Rows) {
        onButton = scanButton() != nullptr;
        // Round the whole row.
        int x0 = 0;
        int x1 = 0;
        for (const BoardCell& t : Tiles()) {
            if (t.y == scanRow_) {
                x0 = x0 == 0 ? t.x : std::min(x0, t.x);
                x1 = std::max(x1, t.x);
            }
        }
        if (x0 > 0) {
            const auto left = static_cast<float>(std::min(wnd_.GetX(x0), wnd_.GetX(x1)));
            const auto right = static_cast<float>(std::max(wnd_.GetX(x0), wnd_.GetX(x1)));
            Frame(left, static_cast<float>(wnd_.GetY(scanRow_)), right - left + tile, tile);
        }
    } else {
        Frame(x, y, tile, tile);
    }
    // Above the tiles, which may have been added since.
    layer->SetChildIndex(rim_, layer->numChildren() - 1);
    layer->SetChildIndex(frame_, layer->numChildren() - 1);
    rim_->visible(shown_ && !onButton);
    frame_->visible(shown_ && !onButton);
}

void BoardCursor::Frame(float x, float y, float w, float h) {
    // The frame keeps to its cell's share of the gap between tiles, on every board size.
    const auto tile = static_cast<float>(wnd_._SingleSize);
    const float margin = std::clamp(tile * 0.08f, 3.0f, kMargin);
    const float line = std::clamp(tile * 0.075f, 4.0f, 6.0f);
    const float fw = w + 2 * margin;
    const float fh = h + 2 * margin;
    rim_->SetSize(fw + 4, fh + 4);
    rim_->SetXY(x - margin - 2, y - margin - 2);
    rim_->DrawRoundRect(tile * 0.2f + 2, line + 4, kInk, kNone);
    rim_->contrastLook(ui::ContrastLook{kNone, kInk, line + 4});
    frame_->SetSize(fw, fh);
    frame_->SetXY(x - margin, y - margin);
    frame_->DrawRoundRect(tile * 0.2f, line, kGold, kGlow);
    // As bright in high contrast.
    frame_->contrastLook(ui::ContrastLook{kGlow, kGold, line});
}
