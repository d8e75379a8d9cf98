/*
 * Places the items of a list in a column, a row or a flow, scrolls them and reuses their objects.
 * Count, gap, size and scroll changes end in Relayout, which lets the scroll pane clamp the
 * position, works out places in content coordinates and puts each child at its place minus
 * scroll_. A plain list keeps one child per item and measures each of them. A virtual list takes
 * one size for all its items, derives the index range in view and moves objects through pool_.
 * While relayouting_ is set, the child changes made here cannot start another layout.
 */
#include "platform/ui/GList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Log.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"

namespace ui {

GList::GList() {
    // Scrolling pushes items past the list's edges, and a plain list keeps those items as
    // children.
    clipping(true);
}

GList::~GList() = default;

void GList::layout(ListLayout value) {
    layout_ = value;
    Relayout(false);
}
void GList::lineGap(float value) {
    lineGap_ = value;
    Relayout(false);
}
void GList::columnGap(float value) {
    columnGap_ = value;
    Relayout(false);
}
void GList::lineItemCount(int value) {
    // A negative count becomes 0, which lets a flow fit as many items as its size allows.
    lineItemCount_ = std::max(0, value);
    Relayout(false);
}

// There is no way back to a plain list. The children go to the pool and the count restarts at 0,
// so nothing shows until numItems(count) is called.
void GList::SetVirtual() {
    if (virtual_)
        return;
    virtual_ = true;
    RemoveChildrenToPool();
    numItems_ = 0;
}

// A virtual list may count 1000 items while it has ten children, so the two counts must not be
// mixed.
int GList::numItems() const {
    return virtual_ ? numItems_ : numChildren();
}

// Finds a pooled item or makes a new one. An empty url takes the first pooled item whatever its
// source, and falls back to the default item only when one must be made. The result is null when
// there is no url to use or the package makes nothing.
std::unique_ptr<GObject> GList::TakeItem(const std::string& url) {
    const std::string& wanted = url.empty() ? defaultItem_ : url;
    // A pooled item disposed by its user is gone for good.
    pool_.erase(std::remove_if(pool_.begin(), pool_.end(),
                               [](const auto& item) { return item->isDisposed(); }),
                pool_.end());
    for (auto it = pool_.begin(); it != pool_.end(); ++it) {
        const GComponent* com = (*it)->asCom();
        // Only components give a package and resource name to compare; other objects get an empty
        // source.
        const std::string source =
            com ? "ui://" + com->packageName() + "/" + com->resourceName() : std::string();
        if (url.empty() || source == UIPackage::NormalizeURL(wanted)) {
            auto item = std::move(*it);
            // The item is moved out before its slot is erased, and the loop ends here because
            // erasing invalidates the iterator.
            pool_.erase(it);
            return item;
        }
    }
    if (wanted.empty()) {
        engine::Log::Error("ui: list \"" + PathName() + "\" has no default item");
        return nullptr;
    }
    auto item = UIPackage::CreateObjectFromURL(wanted);
    if (item) {
        ++created_;
        // The first item made sets the item size for the list; later items leave it alone, even if
        // they differ.
        if (itemSize_.x <= 0 && itemSize_.y <= 0)
            itemSize_ = item->size();
    }
    return item;
}

// A null or disposed item is dropped rather than pooled. Nothing is reset on the way in, so a
// reused item still carries what the renderer last put into it.
void GList::ReturnItem(std::unique_ptr<GObject> item) {
    if (!item || item->isDisposed())
        return;
    pool_.push_back(std::move(item));
}

void GList::RemoveChildrenToPool() {
    relayouting_ = true;
    while (numChildren() > 0)
        ReturnItem(RemoveChildAt(numChildren() - 1));
    // The entries point at children that have just left, so they go together with them.
    assigned_.clear();
    relayouting_ = false;
}

// A virtual list only records the count and lets Relayout supply objects. A plain list adds or
// removes children at its end: going from 5 to 3 returns items 4 and 3. Both then render again,
// including items that stayed.
void GList::numItems(int count) {
    count = std::max(0, count);
    if (virtual_) {
        numItems_ = count;
        ClampScroll();
        Relayout(true);
        return;
    }
    relayouting_ = true;
    while (numChildren() > count)
        ReturnItem(RemoveChildAt(numChildren() - 1));
    while (numChildren() < count) {
        const std::string url = provider_ ? provider_(numChildren()) : std::string();
        auto item = TakeItem(url);
        // Without an item the child count would not grow and the loop would not end, so the list
        // stays shorter than asked.
        if (!item)
            break;
        AddChild(std::move(item));
    }
    // This has to come before the call below, because Relayout returns at once while the flag is
    // set.
    relayouting_ = false;
    Relayout(true);
}

void GList::RefreshVirtualList() {
    Relayout(true);
}

// Falls back to the first child when no size is known yet and keeps the answer. It stays zero
// until an item has been made or added.
Vec2 GList::ItemSize() const {
    if (itemSize_.x <= 0 && itemSize_.y <= 0 && numChildren() > 0)
        itemSize_ = GetChildAt(0)->size();
    return itemSize_;
}

// Counts the items in one line, at least 1 because callers divide by it. A line of n items has n -
// 1 gaps, so one gap is added to the room: width 320, items of 100 and a gap of 10 give 330 / 110
// = 3.
int GList::PerLine() const {
    const Vec2 s = ItemSize();
    // A line never holds more than every item (a gap that cancels the item size fits any number).
    const int most = std::max(1, numItems());
    switch (layout_) {
        case ListLayout::SingleColumn:
        case ListLayout::SingleRow:
            return 1;
        case ListLayout::FlowHorizontal:
            if (lineItemCount_ > 0)
                return lineItemCount_;
            return engine::ClampToInteger<int>((width() + columnGap_) / (s.x + columnGap_), 1,
                                               most);
        case ListLayout::FlowVertical:
            if (lineItemCount_ > 0)
                return lineItemCount_;
            return engine::ClampToInteger<int>((height() + lineGap_) / (s.y + lineGap_), 1, most);
    }
    return 1;
}

Vec2 GList::LayoutPosition(int index) const {
    const Vec2 s = ItemSize();
    const int per = PerLine();
    switch (layout_) {
        case ListLayout::SingleColumn:
            return {0, static_cast<float>(index) * (s.y + lineGap_)};
        case ListLayout::SingleRow:
            return {static_cast<float>(index) * (s.x + columnGap_), 0};
        case ListLayout::FlowHorizontal:
            return {static_cast<float>(index % per) * (s.x + columnGap_),
                    static_cast<float>(index / per) * (s.y + lineGap_)};
        case ListLayout::FlowVertical:
            return {static_cast<float>(index / per) * (s.x + columnGap_),
                    static_cast<float>(index % per) * (s.y + lineGap_)};
    }
    return {};
}

// Walks the children in order and gives each the room its own size needs, so a place depends on
// all items before it. The result has one entry per child, in content coordinates.
std::vector<Vec2> GList::SequentialPlaces() const {
    std::vector<Vec2> places;
    places.reserve(static_cast<size_t>(numChildren()));
    float x = 0, y = 0, lineSize = 0;
    int inLine = 0;
    // Both flows fill a line along one axis and wrap to the next line across it; they are the
    // same walk with the axes swapped.
    auto flow = [&](float& along, float& across, float sizeAlong, float sizeAcross, float limit,
                    float gapAlong, float gapAcross) {
        // The first item of a line never wraps, so one wider than the list gets a line to itself.
        // With width 250, items of 100 and a gap of 10, the second ends at 210 and fits, while the
        // third would end at 320 and wraps.
        if (inLine > 0 && ((lineItemCount_ > 0 && inLine >= lineItemCount_) ||
                           (lineItemCount_ == 0 && along + sizeAlong > limit))) {
            along = 0;
            across += lineSize + gapAcross;
            lineSize = 0;
            inLine = 0;
        }
        // along and across refer to x and y themselves, so this pair is in the right order for
        // both flows.
        places.emplace_back(x, y);
        along += sizeAlong + gapAlong;
        // The largest item of a line decides where the next line starts.
        lineSize = std::max(lineSize, sizeAcross);
        ++inLine;
    };
    for (int i = 0; i < numChildren(); ++i) {
        const Vec2 s = GetChildAt(i)->size();
        switch (layout_) {
            case ListLayout::SingleColumn:
                places.emplace_back(0, y);
                y += s.y + lineGap_;
                break;
            case ListLayout::SingleRow:
                places.emplace_back(x, 0);
                x += s.x + columnGap_;
                break;
            case ListLayout::FlowHorizontal:
                flow(x, y, s.x, s.y, width(), columnGap_, lineGap_);
                break;
            case ListLayout::FlowVertical:
                flow(y, x, s.y, s.x, height(), lineGap_, columnGap_);
                break;
        }
    }
    return places;
}

// Covers children added or removed from outside. A virtual list ignores such changes, since its
// children are managed by Relayout.
void GList::HandleChildrenChanged() {
    if (!virtual_ && !relayouting_)
        Relayout(false);
}

// A plain list takes the farthest edges of its placed children. A virtual list multiplies the
// shared size by the count, with one gap fewer than there are items or lines.
Vec2 GList::contentSize() const {
    if (!virtual_) {
        const std::vector<Vec2> places = SequentialPlaces();
        Vec2 extent;
        for (int i = 0; i < numChildren(); ++i) {
            const Vec2 s = GetChildAt(i)->size();
            extent.x = std::max(extent.x, places[static_cast<size_t>(i)].x + s.x);
            extent.y = std::max(extent.y, places[static_cast<size_t>(i)].y + s.y);
        }
        return extent;
    }
    const int n = numItems();
    // With no items, n - 1 would count a gap of -1.
    if (n == 0)
        return {};
    const Vec2 s = ItemSize();
    // Rounds up so that a part-filled line counts: 10 items at 4 per line give (10 + 3) / 4 = 3
    // lines.
    const int lines = (n + PerLine() - 1) / PerLine();
    // When there are fewer items than fit in one line, only those present add to the extent.
    const int across = std::min(n, PerLine());
    switch (layout_) {
        case ListLayout::SingleColumn:
            return {s.x, n * s.y + (n - 1) * lineGap_};
        case ListLayout::SingleRow:
            return {n * s.x + (n - 1) * columnGap_, s.y};
        case ListLayout::FlowHorizontal:
            return {across * s.x + (across - 1) * columnGap_, lines * s.y + (lines - 1) * lineGap_};
        case ListLayout::FlowVertical:
            return {lines * s.x + (lines - 1) * columnGap_, across * s.y + (across - 1) * lineGap_};
    }
    return {};
}

bool GList::scrollable() const {
    const Vec2 c = contentSize();
    return verticalScroll() ? c.y > height() : c.x > width();
}

// The range is the content length beyond the view: content 500 in a view of 200 scrolls from 0 to
// 300. The pane owns the position and scroll_ is a copy of it, with the other axis held at 0.
void GList::ClampScroll() {
    const Vec2 c = contentSize();
    const bool vertical = verticalScroll();
    const float view = vertical ? height() : width();
    pane_.SetRange((vertical ? c.y : c.x) - view, view);
    scroll_ = vertical ? Vec2(0, pane_.position()) : Vec2(pane_.position(), 0);
}

void GList::scrollPos(Vec2 value) {
    // The pane needs the current range before it gets a position; Relayout then copies the result
    // into scroll_.
    ClampScroll();
    pane_.SetPosition(verticalScroll() ? value.y : value.x);
    Relayout(false);
}

// Scrolls no farther than needed and leaves an item already in view where it is. With a view of
// 200 at scroll 0, an item at 250 of height 50 gives 250 + 50 - 200 = 100. An index outside the
// list is ignored.
void GList::ScrollToView(int index) {
    if (index < 0 || index >= numItems())
        return;
    const Vec2 p =
        virtual_ ? LayoutPosition(index) : SequentialPlaces()[static_cast<size_t>(index)];
    const Vec2 s = virtual_ ? ItemSize() : GetChildAt(index)->size();
    Vec2 target = scroll_;
    if (verticalScroll()) {
        if (p.y < scroll_.y)
            target.y = p.y;
        if (p.y + s.y > scroll_.y + height())
            target.y = p.y + s.y - height();
    } else {
        if (p.x < scroll_.x)
            target.x = p.x;
        if (p.x + s.x > scroll_.x + width())
            target.x = p.x + s.x - width();
    }
    scrollPos(target);
}

void GList::ScrollByGlobal(Vec2 previous, Vec2 current) {
    // Both points are converted before subtracting, so the list's scale and rotation are taken
    // into account.
    const Vec2 delta = GlobalToLocal(current) - GlobalToLocal(previous);
    ClampScroll();
    // The position grows as the content moves up or left, hence the sign: a finger moving up by 30
    // adds 30 before any resistance.
    pane_.DragBy(verticalScroll() ? -delta.y : -delta.x);
    Relayout(false);
    StartMotion();
}

bool GList::HoldScroll() {
    ClampScroll();
    const bool fast = pane_.Hold();
    StartMotion();
    return fast;
}

void GList::ReleaseScroll(bool fling) {
    pane_.Release(fling);
    StartMotion();
}

// Call this after the pane has changed, since only an active pane is registered. A list outside a
// root gets no frames from here.
void GList::StartMotion() {
    if (!pane_.active())
        return;
    if (GRoot* r = root())
        r->AddScroller(this);
}

bool GList::UpdateScroll(float dt) {
    const float before = pane_.position();
    const bool active = pane_.Update(dt);
    // A frame that leaves the position as it was costs no layout.
    if (pane_.position() != before)
        Relayout(false);
    return active;
}

void GList::HandleSizeChanged() {
    // A new size changes the scroll range and how many items a flow fits in a line, so places are
    // worked out again.
    GComponent::HandleSizeChanged();
    Relayout(false);
}

// Brings children, places and scroll into agreement. With forceRender the items that stay are
// rendered again too; otherwise a virtual list renders only those newly taken, and a plain list
// none.
void GList::Relayout(bool forceRender) {
    if (relayouting_)
        return;
    relayouting_ = true;
    if (!virtual_) {
        ClampScroll();
        // Items of a plain list may differ in size (a designed first item, say): each takes its
        // own room.
        const std::vector<Vec2> places = SequentialPlaces();
        for (int i = 0; i < numChildren(); ++i) {
            GObject* item = GetChildAt(i);
            item->xy(places[static_cast<size_t>(i)] - scroll_);
            if (forceRender && renderer_)
                renderer_(i, item);
        }
        relayouting_ = false;
        return;
    }
    // The first item fixes the item size; make it before working out what is in view.
    if (numItems_ > 0 && ItemSize().x <= 0 && ItemSize().y <= 0 && pool_.empty()) {
        const std::string url = provider_ ? provider_(0) : std::string();
        // Taking the item is what sets itemSize_; it then waits in the pool for the loop below.
        ReturnItem(TakeItem(url));
    }
    ClampScroll();
    // This empty range stands when there are no items, so every assigned object is returned.
    int first = 0;
    int last = -1;
    if (numItems_ > 0) {
        const Vec2 s = ItemSize();
        const int per = PerLine();
        const float pitch = verticalScroll() ? s.y + lineGap_ : s.x + columnGap_;
        const float start = verticalScroll() ? scroll_.y : scroll_.x;
        const float view = verticalScroll() ? height() : width();
        if (pitch > 0) {
            // A pitch near zero (a gap that cancels the item size) puts every item in view.
            const auto firstLine =
                engine::ClampToInteger<long long>(std::floor(start / pitch), 0, numItems_);
            const auto lastLine = engine::ClampToInteger<long long>(
                std::floor((start + view) / pitch), -1, numItems_);
            first = static_cast<int>(std::min<long long>(firstLine * per, numItems_));
            last = static_cast<int>(std::min<long long>(numItems_ - 1, (lastLine + 1) * per - 1));
        } else {
            last = numItems_ - 1;
        }
    }
    // Return what left the view, keep what stays, fill in what came into view.
    std::vector<std::pair<GObject*, int>> kept;
    for (auto& [object, index] : assigned_) {
        if (index >= first && index <= last && GetChildIndex(object) >= 0) {
            kept.emplace_back(object, index);
        } else if (GetChildIndex(object) >= 0) {
            // Objects that left go back before any are taken, so the loop below can reuse them in
            // the same pass.
            ReturnItem(RemoveChild(object));
        }
    }
    std::vector<std::pair<GObject*, int>> next;
    size_t k = 0;
    for (int index = first; index <= last; ++index) {
        // Both sequences rise by index, so one forward walk pairs them up.
        while (k < kept.size() && kept[k].second < index)
            ++k;
        GObject* object = nullptr;
        bool fresh = false;
        if (k < kept.size() && kept[k].second == index) {
            object = kept[k].first;
        } else {
            auto item = TakeItem(provider_ ? provider_(index) : std::string());
            // An index without an item leaves no hole: child positions follow next.size(), not the
            // index.
            if (!item)
                continue;
            object = AddChild(std::move(item));
            fresh = true;
        }
        // Child order must match the order of assigned_, because ChildIndexToItemIndex uses a
        // child's position to look up its entry.
        SetChildIndex(object, static_cast<int>(next.size()));
        object->xy(LayoutPosition(index) - scroll_);
        next.emplace_back(object, index);
        // relayouting_ is still set here, so a layout asked for by the renderer does nothing.
        if ((fresh || forceRender) && renderer_)
            renderer_(index, object);
    }
    assigned_ = std::move(next);
    relayouting_ = false;
}

// A plain list returns the index unchecked, as child and item are the same there.
int GList::ChildIndexToItemIndex(int childIndex) const {
    if (!virtual_)
        return childIndex;
    if (childIndex < 0 || childIndex >= static_cast<int>(assigned_.size()))
        return -1;
    return assigned_[childIndex].second;
}

// For a virtual list, -1 means that no object shows the item at present.
int GList::ItemIndexToChildIndex(int itemIndex) const {
    if (!virtual_)
        return itemIndex < numChildren() ? itemIndex : -1;
    for (size_t i = 0; i < assigned_.size(); ++i) {
        if (assigned_[i].second == itemIndex)
            return static_cast<int>(i);
    }
    return -1;
}

GObject* GList::GetItemObject(int itemIndex) const {
    return GetChildAt(ItemIndexToChildIndex(itemIndex));
}

void GList::HandleClickBubble(EventContext& context) {
    GObject* item = context.initiator();
    // The click may start on something nested inside an item, so this climbs to the direct child
    // of the list. A click on the list itself climbs past it to null and sends no item event.
    while (item != nullptr && item->parent() != this)
        item = item->parent();
    if (item == nullptr)
        return;
    EventContext itemContext(EventType::ClickItem, context.initiator(), context.inputEvent());
    itemContext.data(item);
    itemContext.itemIndex(ChildIndexToItemIndex(GetChildIndex(item)));
    DispatchEvent(EventType::ClickItem, itemContext);
}

}  // namespace ui
