#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GComponent.h"
#include "platform/ui/ScrollPane.h"

namespace ui {

enum class ListLayout { SingleColumn, SingleRow, FlowHorizontal, FlowVertical };

// A list of items laid out in a column, a row or a flow. Items are made from the default item
// (a package URL) or from what the item provider names for an index, and filled by the item
// renderer. A virtual list keeps objects only for the items in view and hands them to other
// indices as it scrolls; items that leave the list wait in a pool for reuse.
class GList : public GComponent {
  public:
    using ItemRenderer = std::function<void(int index, GObject* item)>;
    using ItemProvider = std::function<std::string(int index)>;

    GList();
    ~GList() override;

    ObjectType type() const override { return ObjectType::List; }

    const std::string& defaultItem() const { return defaultItem_; }
    void defaultItem(std::string url) { defaultItem_ = std::move(url); }
    void itemRenderer(ItemRenderer renderer) { renderer_ = std::move(renderer); }
    void itemProvider(ItemProvider provider) { provider_ = std::move(provider); }

    ListLayout layout() const { return layout_; }
    void layout(ListLayout value);
    float lineGap() const { return lineGap_; }
    void lineGap(float value);
    float columnGap() const { return columnGap_; }
    void columnGap(float value);
    // Items per line of a flow; 0 fits as many as the width (or height) allows.
    int lineItemCount() const { return lineItemCount_; }
    void lineItemCount(int value);

    void SetVirtual();
    bool isVirtual() const { return virtual_; }
    int numItems() const;
    void numItems(int count);
    // Renders every item in view again.
    void RefreshVirtualList();

    // Past an end while the list is dragged or springs back.
    Vec2 scrollPos() const { return scroll_; }
    // Puts the list at a place within its content and stops its motion.
    void scrollPos(Vec2 value);
    void ScrollToView(int index);
    // A touch moved from previous to current (global): the content follows it, with resistance
    // past either end.
    void ScrollByGlobal(Vec2 previous, Vec2 current);
    // A finger came down on the list: its motion stops. True when it was moving fast, so that the
    // touch only stops it.
    bool HoldScroll();
    // The finger left: with fling the list glides on at the finger's speed and slows down; past
    // an end it springs back. The motion runs in the root's frames.
    void ReleaseScroll(bool fling);
    // Gliding or springing back.
    bool isScrollMoving() const { return pane_.moving() && !pane_.dragging(); }
    // One frame of the list's own motion (the root calls it); false once it rests.
    bool UpdateScroll(float dt);
    bool scrollable() const;
    Vec2 contentSize() const;
    bool verticalScroll() const {
        return layout_ == ListLayout::SingleColumn || layout_ == ListLayout::FlowHorizontal;
    }

    int ChildIndexToItemIndex(int childIndex) const;
    int ItemIndexToChildIndex(int itemIndex) const;
    // The object showing item index, when it is in view.
    GObject* GetItemObject(int itemIndex) const;

    // Non-virtual lists: add an item from the pool (or a new one) at the end; return a child to
    // the pool.
    void RemoveChildrenToPool();

    EventListener& onClickItem() { return Listener(EventType::ClickItem); }
    // How many item objects this list has ever made (reuse keeps it small).
    int createdItemCount() const { return created_; }
    int pooledItemCount() const { return static_cast<int>(pool_.size()); }

  protected:
    void HandleClickBubble(EventContext& context) override;
    void HandleSizeChanged() override;
    void HandleChildrenChanged() override;

  private:
    std::unique_ptr<GObject> TakeItem(const std::string& url);
    void ReturnItem(std::unique_ptr<GObject> item);
    Vec2 ItemSize() const;
    int PerLine() const;
    Vec2 LayoutPosition(int index) const;
    std::vector<Vec2> SequentialPlaces() const;
    void Relayout(bool forceRender);
    // Gives the scroll pane the current range and takes its place (clamped unless it moves).
    void ClampScroll();
    void StartMotion();

    std::string defaultItem_;
    ItemRenderer renderer_;
    ItemProvider provider_;
    ListLayout layout_ = ListLayout::SingleColumn;
    float lineGap_ = 0;
    float columnGap_ = 0;
    int lineItemCount_ = 0;
    bool virtual_ = false;
    int numItems_ = 0;
    int created_ = 0;
    Vec2 scroll_;
    ScrollPane pane_;
    mutable Vec2 itemSize_;
    // Virtual lists: the item index shown by each child, in child order.
    std::vector<std::pair<GObject*, int>> assigned_;
    std::vector<std::unique_ptr<GObject>> pool_;
    bool relayouting_ = false;
};

}  // namespace ui
