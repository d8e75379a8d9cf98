#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Events.h"
#include "platform/ui/GTween.h"
#include "platform/ui/Gear.h"
#include "platform/ui/TweenValue.h"
#include "platform/ui/Types.h"

namespace ui {

class Controller;
class GButton;
class GComponent;
class GGraph;
class GGroup;
class GImage;
class GList;
class GLoader;
class GProgressBar;
class GRoot;
class GTextField;

enum class ObjectType {
    Object,
    Component,
    Button,
    ProgressBar,
    List,
    Text,
    RichText,
    Image,
    Loader,
    Graph,
    Group,
    Root,
};

const char* ObjectTypeName(ObjectType type);

// Ways a child follows its parent's size: stretch with it, or keep its distance to the parent's
// right or bottom edge, or to its centre.
enum Relation : int {
    kRelationNone = 0,
    kRelationWidth = 1,
    kRelationHeight = 2,
    kRelationRight = 4,
    kRelationBottom = 8,
    kRelationCenterX = 16,
    kRelationCenterY = 32,
};

// A node of the interface tree. Its parent owns it; everything else (tweens, timers, handlers)
// refers to it through its life token and finds out when it is gone.
//
// Geometry: (x, y) is the top-left corner in the parent's coordinates. Scale and rotation act about
// the pivot, given as a fraction of the size. With "pivot as anchor" (x, y) names the pivot's
// place instead of the top-left corner.
class GObject {
  public:
    GObject();
    virtual ~GObject();
    GObject(const GObject&) = delete;
    GObject& operator=(const GObject&) = delete;

    virtual ObjectType type() const { return ObjectType::Object; }

    const std::string& name() const { return name_; }
    void name(std::string value) { name_ = std::move(value); }

    float x() const { return x_; }
    float y() const { return y_; }
    void x(float value) { SetXY(value, y_); }
    void y(float value) { SetXY(x_, value); }
    Vec2 xy() const { return {x_, y_}; }
    void xy(Vec2 value) { SetXY(value.x, value.y); }
    virtual void SetXY(float x, float y);

    float width() const { return width_; }
    float height() const { return height_; }
    void width(float value) { SetSize(value, height_); }
    void height(float value) { SetSize(width_, value); }
    Vec2 size() const { return {width_, height_}; }
    void size(Vec2 value) { SetSize(value.x, value.y); }
    void SetSize(float width, float height);

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    Vec2 scale() const { return {scaleX_, scaleY_}; }
    void SetScale(float sx, float sy);
    void scale(Vec2 value) { SetScale(value.x, value.y); }

    // Degrees, clockwise on screen.
    float rotation() const { return rotation_; }
    void rotation(float degrees);

    float pivotX() const { return pivotX_; }
    float pivotY() const { return pivotY_; }
    bool pivotAsAnchor() const { return pivotAsAnchor_; }
    void SetPivot(float px, float py, bool asAnchor = false);

    float alpha() const { return alpha_; }
    void alpha(float value);

    bool visible() const { return visible_; }
    void visible(bool value);
    // Visible, shown by its display gear, and its group (if any) visible.
    bool internalVisible() const;
    // internalVisible for this object and every ancestor.
    bool onStageVisible() const;

    bool touchable() const { return touchable_; }
    void touchable(bool value);

    bool grayed() const { return grayed_; }
    void grayed(bool value);
    // A disabled object is grayed and takes no touches.
    bool enabled() const { return !grayed_ && touchable_; }
    void enabled(bool value);

    std::any& data() { return data_; }
    const std::any& data() const { return data_; }
    void data(std::any value) { data_ = std::move(value); }

    // The drawing layer of this object alone; SetRenderLayerDeep sets a whole subtree.
    int renderLayer() const { return renderLayer_; }
    void renderLayer(int layer);
    // Sets the layer of this object and all its descendants.
    void SetRenderLayerDeep(int layer);

    // How the object follows its parent's size changes (flags of Relation, combined).
    int relations() const { return relations_; }
    void relations(int flags) { relations_ = flags; }

    GComponent* parent() const { return parent_; }
    // The top of this object's tree when that is the interface root, else nothing.
    GRoot* root() const;

    GGroup* group() const { return group_; }
    void group(GGroup* value);

    // The text and icon that text and icon gears drive; objects without them ignore them.
    virtual std::string text() const { return {}; }
    virtual void text(const std::string& value) { (void)value; }
    virtual std::string icon() const { return {}; }
    virtual void icon(const std::string& value) { (void)value; }

    // Transforms: local -> parent, local -> global (screen). Global space is the root's parent
    // space, so it includes the root's content scale.
    Affine2D LocalTransform() const;
    Affine2D LocalToGlobalTransform() const;
    Vec2 LocalToGlobal(Vec2 point) const;
    Vec2 GlobalToLocal(Vec2 point) const;
    // Design coordinates of the root (global divided by the content scale).
    Vec2 LocalToRoot(Vec2 point) const;
    Vec2 RootToLocal(Vec2 point) const;
    // A point of this object's space in the space of target (global when target is nothing).
    Vec2 TransformPoint(Vec2 point, const GObject* target) const;
    Rect TransformRect(const Rect& rect, const GObject* target) const;
    // Whether a point of the local space lies inside the object's own rectangle.
    bool HitTestLocal(Vec2 local) const;

    EventListener& onClick() { return listeners_[static_cast<int>(EventType::Click)]; }
    EventListener& onTouchBegin() { return listeners_[static_cast<int>(EventType::TouchBegin)]; }
    EventListener& onTouchMove() { return listeners_[static_cast<int>(EventType::TouchMove)]; }
    EventListener& onTouchEnd() { return listeners_[static_cast<int>(EventType::TouchEnd)]; }
    EventListener& Listener(EventType type) { return listeners_[static_cast<int>(type)]; }
    bool HasListener(EventType type) const { return !listeners_[static_cast<int>(type)].IsEmpty(); }
    // Runs this object's own handlers of the type (no bubbling).
    void DispatchEvent(EventType type, EventContext& context);

    // Gears: at most one of each kind. Binding captures the current state as the default.
    Gear* GetGear(GearType type) const { return gears_[static_cast<int>(type)].get(); }
    Gear& BindGear(GearType type, Controller* controller);
    // Called by a controller of the parent when its page changes.
    void HandleControllerChanged(Controller* controller);

    // Tweens with this object as target; the default easing is quadratic ease-out.
    TweenHandle TweenMove(Vec2 end, float duration);
    TweenHandle TweenMoveX(float end, float duration);
    TweenHandle TweenScale(Vec2 end, float duration);
    TweenHandle TweenFade(float end, float duration);
    TweenHandle TweenRotate(float end, float duration);

    // Timers of the interface root owned by this object: they end, uncalled, when it is
    // disposed. A delayed call runs once after seconds; an interval timer every interval seconds,
    // repeat times (kRepeatForever: until cancelled). Both return the timer's id for
    // Timers::Remove. For a call that must outlive the object use the root's
    // timers().CallLaterUnbound.
    std::uint64_t DelayedCall(float seconds, std::function<void()> callback);
    std::uint64_t AddTimer(float interval, int repeat, std::function<void()> callback);
    // Ends every timer this object owns (not its tweens or animations); returns how many.
    int CancelTimers();

    // Drives a tweened property; subclasses add their own (progress, colour).
    virtual void ApplyTweenValue(TweenPropType prop, const TweenValue& value);
    virtual TweenValue ReadTweenValue(TweenPropType prop) const;

    // Removes the object from its parent and destroys it once the current frame's work is done;
    // from now on it counts as gone for tweens, timers and handlers. An object without a parent is
    // only marked: its owner destroys it.
    void Dispose();
    bool isDisposed() const { return disposed_; }
    std::weak_ptr<void> token() const { return token_; }

    // Runs callback once when this object goes: when it is disposed (also with an ancestor; it
    // runs once the object is out of the tree), or when it is destroyed without having been
    // disposed (the root reset, say). Either way it must treat the object as gone and leave the
    // tree being torn down alone. A callback tied to an owner (another object's token, a
    // Lifetime) is dropped unsent when the owner has gone first. The unbound form is for the rare
    // watcher that lives longer than anything it watches. An object already disposed takes no
    // callback (0).
    int OnDisposed(const std::weak_ptr<void>& owner, std::function<void()> callback);
    int OnDisposed(std::function<void()> callback);
    bool RemoveOnDisposed(int handle);

    template <class T>
    T* As() {
        return dynamic_cast<T*>(this);
    }
    GComponent* asCom();

    // A readable path of names from the root, for error messages ("GameWnd/root/boxs").
    std::string PathName() const;

    // Every setter that changes how an object looks calls this: the screen needs a new frame.
    static void MarkDirty();

  protected:
    friend class GComponent;
    virtual void HandleSizeChanged() {}
    virtual void HandleGrayedChanged() {}
    virtual void HandleDisposed() {}
    // A click bubbled through this object (before its handlers run). Buttons toggle here.
    virtual void HandleClickBubble(EventContext& context) { (void)context; }
    virtual void HandleTouchBeginBubble(EventContext& context) { (void)context; }
    virtual void HandleTouchEndBubble(EventContext& context) { (void)context; }
    // A touch that began on this object ended without reaching handlers (blocked input).
    virtual void HandleTouchCancel() {}
    void UpdateGear(GearType type);
    bool applyingGear() const { return applyingGear_ > 0; }
    virtual void MarkDisposedDeep();

  private:
    friend class GRoot;
    friend class Gear;

    struct DisposedHandler {
        int handle = 0;
        bool bound = false;
        std::weak_ptr<void> owner;
        std::function<void()> callback;
    };
    int AddDisposedHandler(DisposedHandler handler);
    static void TakeDisposedHandlers(GObject& object, std::vector<DisposedHandler>& out);
    static void RunDisposedHandlers(std::vector<DisposedHandler>& handlers);

    std::string name_;
    float x_ = 0, y_ = 0;
    float width_ = 0, height_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float pivotX_ = 0, pivotY_ = 0;
    bool pivotAsAnchor_ = false;
    float alpha_ = 1;
    bool visible_ = true;
    bool touchable_ = true;
    bool grayed_ = false;
    bool disposed_ = false;
    int renderLayer_ = 0;
    int relations_ = kRelationNone;
    int applyingGear_ = 0;
    std::any data_;
    GComponent* parent_ = nullptr;
    GGroup* group_ = nullptr;
    std::shared_ptr<char> token_;
    std::array<std::unique_ptr<Gear>, kGearTypeCount> gears_;
    EventListener listeners_[6];
    std::vector<DisposedHandler> disposedHandlers_;
    int nextDisposedHandle_ = 1;
};

}  // namespace ui
