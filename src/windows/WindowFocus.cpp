#include "windows/WindowFocus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>

#include "flow/Narration.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GList.h"
#include "platform/ui/GRoot.h"
#include "services/AppParam.h"
#include "windows/UIBase.h"

namespace window_focus {

namespace {

using ui::NavKey;

// The ad overlays' name on the root and their close button.
constexpr std::string_view kAdOverlay = "AdOverlay";
constexpr const char* kAdClose = "closeBtn";
constexpr const char* kRimName = "focusRim";

// The ring in the colours of the board's cursor: a gold outline over a dark one, so it reads on
// the green, orange and pale buttons alike.
constexpr ui::Color kGold{255, 214, 64, 255};
constexpr ui::Color kInk{20, 24, 48, 170};
constexpr ui::Color kNone{0, 0, 0, 0};
constexpr float kRingGap = 5;
constexpr float kRingLine = 5;

bool IsDirection(NavKey k) {
    return k == NavKey::Up || k == NavKey::Down || k == NavKey::Left || k == NavKey::Right;
}

void Collect(ui::GObject& object, std::vector<ui::GButton*>& out) {
    if (!object.internalVisible() || !object.touchable() || object.alpha() <= 0) {
        return;
    }
    if (object.type() == ui::ObjectType::Button) {
        if (!object.grayed() && object.width() > 0 && object.height() > 0) {
            out.push_back(static_cast<ui::GButton*>(&object));
        }
        return;  // a button's children are its parts
    }
    if (auto* c = dynamic_cast<ui::GComponent*>(&object)) {
        for (const auto& child : c->children()) {
            Collect(*child, out);
        }
    }
}

ui::Vec2 Centre(const ui::Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

std::vector<int> ReadingOrder(const std::vector<ui::Rect>& rects, bool rightToLeft) {
    std::vector<int> byY(rects.size());
    std::iota(byY.begin(), byY.end(), 0);
    std::stable_sort(byY.begin(), byY.end(), [&rects](int a, int b) {
        return Centre(rects[static_cast<size_t>(a)]).y < Centre(rects[static_cast<size_t>(b)]).y;
    });
    // A row runs on while the middles stay within half the height of its first button.
    std::vector<int> order;
    std::size_t i = 0;
    while (i < byY.size()) {
        const ui::Rect& first = rects[static_cast<size_t>(byY[i])];
        std::size_t end = i + 1;
        while (end < byY.size() && Centre(rects[static_cast<size_t>(byY[end])]).y <
                                       Centre(first).y + first.height / 2) {
            ++end;
        }
        std::vector<int> row(byY.begin() + static_cast<std::ptrdiff_t>(i),
                             byY.begin() + static_cast<std::ptrdiff_t>(end));
        std::stable_sort(row.begin(), row.end(), [&rects, rightToLeft](int a, int b) {
            const float ax = Centre(rects[static_cast<size_t>(a)]).x;
            const float bx = Centre(rects[static_cast<size_t>(b)]).x;
            return rightToLeft ? ax > bx : ax < bx;
        });
        order.insert(order.end(), row.begin(), row.end());
        i = end;
    }
    return order;
}

// The gap between two extents on one axis, 0 when they overlap.
float Gap(float a0, float a1, float b0, float b1) {
    return std::max(0.0f, std::max(a0, b0) - std::min(a1, b1));
}

// Where a button lies on the screen, as far as a list that holds it shows it: an item cut by the
// list's edge counts where it can be tapped. An item wholly out of view keeps its place.
ui::Rect Bounds(const ui::GObject& o, const ui::GObject& space) {
    ui::Rect r = o.TransformRect({0, 0, o.width(), o.height()}, &space);
    for (const ui::GComponent* p = o.parent(); p != nullptr; p = p->parent()) {
        if (p->type() != ui::ObjectType::List) {
            continue;
        }
        const ui::Rect view = p->TransformRect({0, 0, p->width(), p->height()}, &space);
        const float x0 = std::max(r.x, view.x);
        const float y0 = std::max(r.y, view.y);
        const float x1 = std::min(r.x + r.width, view.x + view.width);
        const float y1 = std::min(r.y + r.height, view.y + view.height);
        if (x1 > x0 && y1 > y0) {
            r = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    return r;
}

bool IsShown(const ui::GObject* o) {
    return o != nullptr && o->onStageVisible() && o->touchable() && !o->grayed();
}

// A tap on the object, as the root gives one: down, up and the click bubbling from it, so its
// sounds, guards and effects are those of a finger. Nothing while the root takes no touches.
void Tap(ui::GRoot& root, ui::GObject& target) {
    if (!root.touchable()) {
        return;
    }
    const ui::Vec2 at = target.LocalToGlobal({target.width() / 2, target.height() / 2});
    const auto token = target.token();
    root.Bubble(ui::EventType::TouchBegin, &target, {at, 0});
    if (token.expired()) {
        return;
    }
    root.Bubble(ui::EventType::TouchEnd, &target, {at, 0});
    if (token.expired()) {
        return;
    }
    root.Bubble(ui::EventType::Click, &target, {at, 0});
}

// A list that holds the button scrolls it into view.
void ScrollIntoView(ui::GButton& button) {
    ui::GObject* child = &button;
    for (ui::GComponent* p = button.parent(); p != nullptr; child = p, p = p->parent()) {
        if (p->type() == ui::ObjectType::List) {
            auto* list = static_cast<ui::GList*>(p);
            list->ScrollToView(list->ChildIndexToItemIndex(list->GetChildIndex(child)));
        }
    }
}

// Where the keys go: the topmost screen drawn (a higher render layer above a lower one, then
// the later child) that is a window holding the keys or an ad overlay. Banners, effects and
// passing notices are skipped. Null, with leave set, when the topmost is a window that moves
// through its own keys.
struct Target {
    ui::GComponent* screen = nullptr;
    WindowBase* window = nullptr;
};

Target TopScreen(ui::GRoot& root) {
    std::vector<ui::GObject*> children;
    for (const auto& c : root.children()) {
        children.push_back(c.get());
    }
    // Topmost first: the later child of a layer lies above the earlier one.
    std::reverse(children.begin(), children.end());
    std::stable_sort(children.begin(), children.end(),
                     [](const ui::GObject* a, const ui::GObject* b) {
                         return a->renderLayer() > b->renderLayer();
                     });
    for (ui::GObject* o : children) {
        if (!o->visible()) {
            continue;
        }
        if (o->name() == kAdOverlay) {
            return {dynamic_cast<ui::GComponent*>(o), nullptr};
        }
        for (WindowBase* w : WindowBase::OpenWindows()) {
            if (w->Wnd != o || !w->HoldsKeys()) {
                continue;
            }
            if (w->MovesItsOwnFocus()) {
                return {};
            }
            return {w->Wnd, w};
        }
    }
    return {};
}

class Focus {
  public:
    bool OnKey(NavKey key) {
        ui::GRoot& root = ui::GRoot::inst();
        const Target target = TopScreen(root);
        if (target.screen == nullptr) {
            return false;
        }
        if (target.window != nullptr && target.window->closing()) {
            return true;  // on its way out: the keys wait for what comes next
        }
        std::vector<ui::GButton*> buttons = Focusable(*target.screen);
        ui::GButton* current = Current();
        auto at = std::find(buttons.begin(), buttons.end(), current);
        if (current != nullptr && at == buttons.end()) {
            MoveTo(nullptr);  // the focus was in a screen that is no longer on top
            current = nullptr;
        }
        if (IsDirection(key) || key == NavKey::Next || key == NavKey::Previous ||
            key == NavKey::Accept) {
            if (buttons.empty()) {
                return true;
            }
            if (hidden_ && current != nullptr) {
                MoveTo(current);  // after a tap the first key shows the focus where it was
                return true;
            }
            if (current == nullptr) {
                MoveTo(buttons[static_cast<size_t>(Default(buttons))]);
                return true;
            }
            if (key == NavKey::Accept) {
                // A button that stays focused and shows a new value (an option's row) says it.
                const std::string before =
                    narration::On() ? narration::ButtonWords(*current) : std::string();
                Tap(root, *current);
                if (narration::On() && Current() == current && !hidden_) {
                    if (std::string after = narration::ButtonWords(*current); after != before) {
                        narration::Say(after);
                    }
                }
                return true;
            }
            if (key == NavKey::Next || key == NavKey::Previous) {
                Tab(*target.screen, buttons, *current, key == NavKey::Next);
                return true;
            }
            // In a list the items out of view come first: the focus leaves it only at its end.
            int next = Next(buttons, current, key);
            const bool leavesList =
                next < 0 || ListOf(*buttons[static_cast<size_t>(next)]) != ListOf(*current);
            if (IsDirection(key) && leavesList && ScrollOn(*current, key)) {
                // A list that keeps objects only for the items in view shows the next ones now.
                buttons = Focusable(*target.screen);
                next = Next(buttons, current, key);
            }
            if (next >= 0) {
                MoveTo(buttons[static_cast<size_t>(next)]);
            }
            return true;
        }
        if (key == NavKey::Cancel) {
            Cancel(root, target);
        } else if (key == NavKey::Menu && target.window != nullptr &&
                   IsShown(target.window->MenuButton())) {
            Tap(root, *target.window->MenuButton());  // the pause window's continue
        }
        // The actions mean nothing in a window, nor the menu in most; and never the board below.
        return true;
    }

  private:
    static int Next(const std::vector<ui::GButton*>& buttons, ui::GButton* from, NavKey key) {
        const auto at = std::find(buttons.begin(), buttons.end(), from);
        if (at == buttons.end()) {
            return -1;
        }
        std::vector<ui::Rect> rects;
        rects.reserve(buttons.size());
        for (const ui::GButton* b : buttons) {
            rects.push_back(Bounds(*b, ui::GRoot::inst()));
        }
        return NextIndex(rects, static_cast<int>(at - buttons.begin()), key,
                         AppParam::Lge() == "Arabic");
    }

    static ui::GList* ListOf(const ui::GObject& button) {
        for (ui::GComponent* p = button.parent(); p != nullptr; p = p->parent()) {
            if (p->type() == ui::ObjectType::List) {
                return static_cast<ui::GList*>(p);
            }
        }
        return nullptr;
    }

    // The place of each button in reading order.
    static std::vector<int> Places(const std::vector<ui::GButton*>& buttons) {
        std::vector<ui::Rect> rects;
        rects.reserve(buttons.size());
        for (const ui::GButton* b : buttons) {
            rects.push_back(Bounds(*b, ui::GRoot::inst()));
        }
        const std::vector<int> order = ReadingOrder(rects, AppParam::Lge() == "Arabic");
        std::vector<int> place(buttons.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            place[static_cast<size_t>(order[i])] = static_cast<int>(i);
        }
        return place;
    }

    // Whether Tab (forward) or Shift+Tab goes from one button on to the other inside one list,
    // not out of it nor round from its last item in view to its first.
    static bool OnwardInList(const std::vector<ui::GButton*>& buttons, ui::GButton* from, int next,
                             bool forward) {
        const auto at = std::find(buttons.begin(), buttons.end(), from);
        if (next < 0 || at == buttons.end() ||
            ListOf(*buttons[static_cast<size_t>(next)]) != ListOf(*from)) {
            return false;
        }
        const std::vector<int> place = Places(buttons);
        const int here = place[static_cast<size_t>(at - buttons.begin())];
        const int there = place[static_cast<size_t>(next)];
        return forward ? there > here : there < here;
    }

    // The direction a list scrolls on by Tab (forward) or back by Shift+Tab.
    static NavKey ListWay(const ui::GList& list, bool forward) {
        if (list.verticalScroll()) {
            return forward ? NavKey::Down : NavKey::Up;
        }
        const bool rightToLeft = AppParam::Lge() == "Arabic";
        return forward != rightToLeft ? NavKey::Right : NavKey::Left;
    }

    // Tab and Shift+Tab go through the buttons in reading order. In a list they go through its
    // items in reading order, scrolling it on a line at a time for the ones out of view, also in a
    // list that keeps objects only for the items in view; they enter a list at its start (Shift+Tab
    // at its end) and leave it after its last item (first).
    void Tab(ui::GComponent& screen, std::vector<ui::GButton*> buttons, ui::GButton& from,
             bool forward) {
        const NavKey key = forward ? NavKey::Next : NavKey::Previous;
        int next = Next(buttons, &from, key);
        if (const ui::GList* list = ListOf(from)) {
            // Items without a button scroll by too; the guard ends it on a list that never ends.
            for (int guard = 0; guard < 256 && !OnwardInList(buttons, &from, next, forward);
                 ++guard) {
                if (!ScrollOn(from, ListWay(*list, forward))) {
                    break;
                }
                buttons = Focusable(screen);
                if (std::find(buttons.begin(), buttons.end(), &from) == buttons.end()) {
                    // The focused item scrolled out of view over items without a button: the
                    // next key starts again from the first button.
                    MoveTo(nullptr);
                    return;
                }
                next = Next(buttons, &from, key);
            }
        }
        if (next < 0) {
            return;
        }
        ui::GButton* to = buttons[static_cast<size_t>(next)];
        ui::GList* toList = ListOf(*to);
        if (toList != nullptr && !OnwardInList(buttons, &from, next, forward)) {
            // Into a list from outside it (or round): at its start, or at its end backwards.
            toList->ScrollToView(forward ? 0 : toList->numItems() - 1);
            buttons = Focusable(screen);
            const std::vector<int> place = Places(buttons);
            int best = -1;
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                if (ListOf(*buttons[i]) == toList &&
                    (best < 0 || (forward ? place[i] < place[static_cast<size_t>(best)]
                                          : place[i] > place[static_cast<size_t>(best)]))) {
                    best = static_cast<int>(i);
                }
            }
            to = best < 0 ? nullptr : buttons[static_cast<size_t>(best)];
        }
        MoveTo(to);
    }

    // Before the focus leaves a list (or finds nothing), the list that holds the button moves on by
    // one of its items that way; false when there is no such list or it is at its end.
    static bool ScrollOn(ui::GButton& button, NavKey key) {
        ui::GObject* item = &button;
        for (ui::GComponent* p = button.parent(); p != nullptr; item = p, p = p->parent()) {
            if (p->type() != ui::ObjectType::List) {
                continue;
            }
            auto* list = static_cast<ui::GList*>(p);
            const bool vertical = key == NavKey::Up || key == NavKey::Down;
            if (vertical != list->verticalScroll()) {
                return false;
            }
            const float sign = key == NavKey::Down || key == NavKey::Right ? 1.0f : -1.0f;
            const ui::Vec2 before = list->scrollPos();
            ui::Vec2 to = before;
            (vertical ? to.y : to.x) += sign * (vertical ? item->height() : item->width());
            list->scrollPos(to);
            return !(list->scrollPos() == before);
        }
        return false;
    }

  public:
    // A tap hides the ring; the focus stays where it was for the next key.
    void OnTouch() {
        if (ui::GButton* b = Current(); b != nullptr && !hidden_) {
            RemoveRing(*b);
            hidden_ = true;
        }
    }

  private:
    ui::GButton* Current() const { return token_.expired() ? nullptr : button_; }

    void MoveTo(ui::GButton* button) {
        hidden_ = false;
        if (ui::GButton* old = Current()) {
            RemoveRing(*old);
        }
        button_ = button;
        token_ = button != nullptr ? button->token() : std::weak_ptr<void>();
        if (button != nullptr) {
            ScrollIntoView(*button);
            DrawRing(*button);
            narration::Say(narration::ButtonWords(*button));
        }
    }

    // "close_btn", "closebtn", "closeBtn": the designs' names for a window's or an ad's cross.
    static bool IsCloseButton(const ui::GButton& b) {
        std::string name = b.name();
        std::erase(name, '_');
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return name == "closebtn";
    }

    // The first button in reading order, leaving the close button for last when there is more.
    static int Default(const std::vector<ui::GButton*>& buttons) {
        ui::GRoot& root = ui::GRoot::inst();
        std::vector<ui::Rect> rects;
        std::vector<int> index;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const bool close = IsCloseButton(*buttons[i]);
            if (!close || buttons.size() == 1) {
                rects.push_back(Bounds(*buttons[i], root));
                index.push_back(static_cast<int>(i));
            }
        }
        const int first = FirstIndex(rects, AppParam::Lge() == "Arabic");
        return first < 0 ? 0 : index[static_cast<size_t>(first)];
    }

    // As the close button would; without one, as the background would (some windows' background
    // does nothing on purpose); on an ad, its close button once it is shown.
    static void Cancel(ui::GRoot& root, const Target& target) {
        if (target.window == nullptr) {
            auto* close = target.screen->FindChild(kAdClose);
            if (IsShown(close)) {
                Tap(root, *close);
            }
            return;
        }
        if (IsShown(target.window->close_btn)) {
            Tap(root, *target.window->close_btn);
        } else if (IsShown(target.window->close_panel)) {
            Tap(root, *target.window->close_panel);
        }
    }

    ui::GButton* button_ = nullptr;
    std::weak_ptr<void> token_;
    bool hidden_ = false;  // the ring hidden by a tap
};

ui::GButton* FindRing(ui::GObject& object) {
    auto* c = dynamic_cast<ui::GComponent*>(&object);
    // A ring left on a screen that has been hidden since is not seen.
    if (c == nullptr || !object.visible()) {
        return nullptr;
    }
    if (object.type() == ui::ObjectType::Button && c->FindChild(kRingName) != nullptr) {
        return static_cast<ui::GButton*>(c);
    }
    for (const auto& child : c->children()) {
        if (ui::GButton* b = FindRing(*child)) {
            return b;
        }
    }
    return nullptr;
}

}  // namespace

void RemoveRing(ui::GButton& button) {
    for (const char* name : {kRimName, kRingName}) {
        if (ui::GObject* o = button.FindChild(name)) {
            button.RemoveChild(o);
        }
    }
}

void DrawRing(ui::GButton& button) {
    const float w = button.width() + 2 * kRingGap;
    const float h = button.height() + 2 * kRingGap;
    const float radius = std::min(std::min(w, h) / 2, 26.0f);
    auto rim = std::make_unique<ui::GGraph>();
    rim->name(kRimName);
    rim->touchable(false);
    rim->SetXY(-kRingGap - 2, -kRingGap - 2);
    rim->SetSize(w + 4, h + 4);
    rim->DrawRoundRect(radius + 2, kRingLine + 4, kInk, kNone);
    // As bright in high contrast: the ring keeps its colours there.
    rim->contrastLook(ui::ContrastLook{kNone, kInk, kRingLine + 4});
    auto ring = std::make_unique<ui::GGraph>();
    ring->name(kRingName);
    ring->touchable(false);
    ring->SetXY(-kRingGap, -kRingGap);
    ring->SetSize(w, h);
    ring->DrawRoundRect(radius, kRingLine, kGold, kNone);
    ring->contrastLook(ui::ContrastLook{kNone, kGold, kRingLine});
    button.AddChild(std::move(rim));
    button.AddChild(std::move(ring));
}

void InstallWindowFocus() {
    auto focus = std::make_shared<Focus>();
    ui::GRoot::inst().AddNavHandler([focus](NavKey key) { return focus->OnKey(key); });
    ui::GRoot::inst().AddTouchWatcher([focus] { focus->OnTouch(); });
}

std::vector<ui::GButton*> Focusable(ui::GComponent& screen) {
    std::vector<ui::GButton*> out;
    if (!screen.onStageVisible()) {
        return out;
    }
    for (const auto& child : screen.children()) {
        Collect(*child, out);
    }
    return out;
}

int FirstIndex(const std::vector<ui::Rect>& buttons, bool rightToLeft) {
    const std::vector<int> order = ReadingOrder(buttons, rightToLeft);
    return order.empty() ? -1 : order.front();
}

int NextIndex(const std::vector<ui::Rect>& buttons, int from, NavKey key, bool rightToLeft) {
    if (from < 0 || static_cast<std::size_t>(from) >= buttons.size()) {
        return -1;
    }
    if (key == NavKey::Next || key == NavKey::Previous) {
        const std::vector<int> order = ReadingOrder(buttons, rightToLeft);
        const auto n = static_cast<int>(order.size());
        const auto at =
            static_cast<int>(std::find(order.begin(), order.end(), from) - order.begin());
        const int step = key == NavKey::Next ? 1 : n - 1;
        return n > 1 ? order[static_cast<size_t>((at + step) % n)] : -1;
    }
    if (!IsDirection(key)) {
        return -1;
    }
    const ui::Rect& a = buttons[static_cast<size_t>(from)];
    const ui::Vec2 ac = Centre(a);
    const bool horizontal = key == NavKey::Left || key == NavKey::Right;
    const float sign = key == NavKey::Right || key == NavKey::Down ? 1.0f : -1.0f;
    int best = -1;
    float bestScore = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (static_cast<int>(i) == from) {
            continue;
        }
        const ui::Rect& b = buttons[i];
        const ui::Vec2 bc = Centre(b);
        const float primary = sign * (horizontal ? bc.x - ac.x : bc.y - ac.y);
        // Its middle beyond the edge on that side: a wide button's neighbours above and below
        // are not to its left or right.
        const float reach = horizontal ? a.width / 2 : a.height / 2;
        if (primary <= reach) {
            continue;
        }
        // Along the way first; a button out of line costs more the further it is to the side.
        const float gap = horizontal ? Gap(a.y, a.y + a.height, b.y, b.y + b.height)
                                     : Gap(a.x, a.x + a.width, b.x, b.x + b.width);
        if (gap > primary - reach) {
            continue;  // more to the side than that way: not where the player points
        }
        const float side = std::abs(horizontal ? bc.y - ac.y : bc.x - ac.x);
        const float score = primary + 4 * gap + side / 4;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

ui::GButton* FocusedButton(ui::GRoot& root) {
    return FindRing(root);
}

}  // namespace window_focus
