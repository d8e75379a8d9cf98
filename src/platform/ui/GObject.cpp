/*
 * Keeps the state that all UI objects share, such as place, size, scale and visibility, and builds
 * transforms, events, tweens, timers and disposal on it. Setters such as SetXY skip equal values,
 * then store, mark the screen dirty and tell the matching gear. A controller change runs the other
 * way, from gear to object, and applyingGear_ stops it from echoing back. Coordinate conversions
 * multiply transforms up the parent chain. Dispose marks the object, collects the watchers of its
 * whole subtree, detaches it, and only then runs the callbacks.
 */
#include "platform/ui/GObject.h"

#include <cmath>
#include <numbers>

#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GGroup.h"
#include "platform/ui/GImage.h"
#include "platform/ui/GList.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/GTween.h"

namespace ui {

const char* ObjectTypeName(ObjectType type) {
    switch (type) {
        case ObjectType::Object:
            return "object";
        case ObjectType::Component:
            return "component";
        case ObjectType::Button:
            return "button";
        case ObjectType::ProgressBar:
            return "progress";
        case ObjectType::List:
            return "list";
        case ObjectType::Text:
            return "text";
        case ObjectType::RichText:
            return "richtext";
        case ObjectType::Image:
            return "image";
        case ObjectType::Loader:
            return "loader";
        case ObjectType::Graph:
            return "graph";
        case ObjectType::Group:
            return "group";
        case ObjectType::Root:
            return "root";
    }
    // A value that matches no case is named like a plain object.
    return "object";
}

// What the token holds does not matter, only that it exists: it is released on disposal, so weak
// references to it expire then.
GObject::GObject() : token_(std::make_shared<char>(0)) {}

// Dispose has already emptied this list for an object that went through it, so no callback runs
// twice.
GObject::~GObject() {
    // Never disposed: its watchers learn of it now. Children of a component went before it.
    RunDisposedHandlers(disposedHandlers_);
}

// Registers a watcher and returns its handle, or 0 when the object is already disposed and the
// callback would never run.
int GObject::AddDisposedHandler(DisposedHandler handler) {
    if (disposed_)
        return 0;
    // Owners that went first leave nothing behind, so a long-lived object watched by many short
    // windows does not collect dead entries.
    std::erase_if(disposedHandlers_,
                  [](const DisposedHandler& h) { return h.bound && h.owner.expired(); });
    handler.handle = nextDisposedHandle_++;
    disposedHandlers_.push_back(std::move(handler));
    return disposedHandlers_.back().handle;
}

// The callback is skipped if its owner is gone by then. The 0 in the entry is a placeholder that
// AddDisposedHandler replaces with the real handle.
int GObject::OnDisposed(const std::weak_ptr<void>& owner, std::function<void()> callback) {
    if (owner.expired() || !callback)
        return 0;
    return AddDisposedHandler({0, true, owner, std::move(callback)});
}

// Without an owner the entry stays until it is removed or run, so whatever the callback captures
// must last as long.
int GObject::OnDisposed(std::function<void()> callback) {
    if (!callback)
        return 0;
    return AddDisposedHandler({0, false, {}, std::move(callback)});
}

// Handles count up within one object, so at most one entry matches. False means it was unknown,
// removed earlier or already taken for running.
bool GObject::RemoveOnDisposed(int handle) {
    return std::erase_if(disposedHandlers_,
                         [handle](const DisposedHandler& h) { return h.handle == handle; }) > 0;
}

// Moves out the handlers of the object first and then those of its children, depth first. Emptying
// each list keeps the destructors from running the same callbacks later.
void GObject::TakeDisposedHandlers(GObject& object, std::vector<DisposedHandler>& out) {
    for (auto& h : object.disposedHandlers_)
        out.push_back(std::move(h));
    object.disposedHandlers_.clear();
    if (GComponent* com = object.asCom()) {
        for (const auto& c : com->children())
            TakeDisposedHandlers(*c, out);
    }
}

void GObject::RunDisposedHandlers(std::vector<DisposedHandler>& handlers) {
    // Taken out of their objects first: a callback may dispose, destroy or watch anything.
    std::vector<DisposedHandler> pending = std::move(handlers);
    handlers.clear();
    for (auto& h : pending) {
        // The owner is checked just before its call, because an earlier callback in this loop may
        // have destroyed it.
        if (!h.bound || !h.owner.expired())
            h.callback();
    }
}

// Setting the same place again costs neither a redraw nor a gear update, which matters for lists
// that place their children again on every scroll step.
void GObject::SetXY(float nx, float ny) {
    if (nx == x_ && ny == y_)
        return;
    x_ = nx;
    y_ = ny;
    MarkDirty();
    UpdateGear(GearType::XY);
}

void GObject::SetSize(float w, float h) {
    // Clamping comes before the comparison, so asking for -5 on a width of 0 counts as no change.
    w = std::max(0.0f, w);
    h = std::max(0.0f, h);
    if (w == width_ && h == height_)
        return;
    width_ = w;
    height_ = h;
    MarkDirty();
    // The new size is already stored here, so overrides that lay out children, as GList does, read
    // the new values.
    HandleSizeChanged();
    UpdateGear(GearType::Size);
}

void GObject::SetScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_)
        return;
    scaleX_ = sx;
    scaleY_ = sy;
    MarkDirty();
    // Scale has no gear of its own and shares the one for size.
    UpdateGear(GearType::Size);
}

void GObject::rotation(float degrees) {
    if (degrees == rotation_)
        return;
    rotation_ = degrees;
    MarkDirty();
    // Rotation, alpha, touchable and grayed all report to the one Look gear.
    UpdateGear(GearType::Look);
}

// The pivot is a fraction of the size, so 0.5 is the middle. With asAnchor, x and y name the place
// of the pivot instead of the unrotated top left corner, so changing it can move the object on
// screen.
void GObject::SetPivot(float px, float py, bool asAnchor) {
    pivotX_ = px;
    pivotY_ = py;
    pivotAsAnchor_ = asAnchor;
    MarkDirty();
}

void GObject::alpha(float value) {
    // Out of range values settle on the nearest end, so 1.5 on an opaque object changes nothing.
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == alpha_)
        return;
    alpha_ = value;
    MarkDirty();
    UpdateGear(GearType::Look);
}

void GObject::visible(bool value) {
    if (value == visible_)
        return;
    visible_ = value;
    MarkDirty();
}

// The object's own flag, its display gear and its group must all agree. A group answers through
// this same method, so nested groups count too. Parents do not; onStageVisible adds them.
bool GObject::internalVisible() const {
    if (!visible_)
        return false;
    if (const Gear* g = gears_[static_cast<int>(GearType::Display)].get()) {
        if (!g->Shows())
            return false;
    }
    if (group_ != nullptr && !group_->internalVisible())
        return false;
    return true;
}

// Checks every ancestor but not that the topmost one is a root, so a detached object can still
// answer true.
bool GObject::onStageVisible() const {
    for (const GObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->internalVisible())
            return false;
    }
    return true;
}

void GObject::touchable(bool value) {
    if (value == touchable_)
        return;
    touchable_ = value;
    UpdateGear(GearType::Look);
}

void GObject::grayed(bool value) {
    if (value == grayed_)
        return;
    grayed_ = value;
    MarkDirty();
    HandleGrayedChanged();
    UpdateGear(GearType::Look);
}

// Keeps no state of its own: it overwrites both grayed and touchable, whatever they were set to
// separately.
void GObject::enabled(bool value) {
    grayed(!value);
    touchable(value);
}

void GObject::renderLayer(int layer) {
    if (layer == renderLayer_)
        return;
    // The parent counts its children with a nonzero layer, so only crossing zero matters: 0 to 2
    // adds one, 2 to 5 changes nothing and 5 to 0 takes one off. The old value is needed here, so
    // renderLayer_ is stored afterwards.
    if ((layer != 0) != (renderLayer_ != 0) && parent_ != nullptr)
        parent_->CountLayered(layer != 0 ? 1 : -1);
    renderLayer_ = layer;
    MarkDirty();
}

// Reaches the children present now; those added later keep their own layer.
void GObject::SetRenderLayerDeep(int layer) {
    renderLayer(layer);
    if (GComponent* com = asCom()) {
        for (const auto& c : com->children())
            c->SetRenderLayerDeep(layer);
    }
}

GRoot* GObject::root() const {
    const GObject* top = this;
    while (top->parent_ != nullptr)
        top = top->parent_;
    // This check is what makes the cast below valid. A detached tree ends in some other type and
    // gives null.
    if (top->type() != ObjectType::Root)
        return nullptr;
    // The root is reached from a const object only to hand out the one mutable root.
    return static_cast<GRoot*>(
        const_cast<GObject*>(top));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

void GObject::group(GGroup* value) {
    // The pointer is not owned, and internalVisible follows it, so it must be cleared before the
    // group is destroyed.
    group_ = value;
    MarkDirty();
}

// Scales and rotates about the pivot, then moves. Size 100 by 50 at (10, 20) with pivot 0.5 and
// scale 2 puts the pivot at (60, 45), so tx = 60 - 100 = -40 and ty = 45 - 50 = -5.
Affine2D GObject::LocalTransform() const {
    const float px = pivotX_ * width_;
    const float py = pivotY_ * height_;
    Affine2D m;
    // Unrotated objects skip the trigonometry and keep exact zeros in b and c.
    if (rotation_ == 0) {
        m.a = scaleX_;
        m.b = 0;
        m.c = 0;
        m.d = scaleY_;
    } else {
        const float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(rad);
        const float sn = std::sin(rad);
        m.a = cs * scaleX_;
        m.b = sn * scaleX_;
        m.c = -sn * scaleY_;
        m.d = cs * scaleY_;
    }
    // As an anchor, x_ and y_ already name the pivot's place; otherwise the pivot lies px and py
    // in from the corner.
    const float ox = x_ + (pivotAsAnchor_ ? 0 : px);
    const float oy = y_ + (pivotAsAnchor_ ? 0 : py);
    // The translation is whatever is left after the pivot has been scaled and rotated, which makes
    // local (px, py) land exactly on (ox, oy).
    m.tx = ox - (m.a * px + m.c * py);
    m.ty = oy - (m.b * px + m.d * py);
    return m;
}

Affine2D GObject::LocalToGlobalTransform() const {
    Affine2D m = LocalTransform();
    // Each parent is multiplied on the left, so a point passes through the object's own transform
    // first and the topmost one last.
    for (const GObject* p = parent_; p != nullptr; p = p->parent_)
        m = p->LocalTransform() * m;
    return m;
}

Vec2 GObject::LocalToGlobal(Vec2 point) const {
    return LocalToGlobalTransform().Apply(point);
}

Vec2 GObject::GlobalToLocal(Vec2 point) const {
    const auto inverse = LocalToGlobalTransform().Inverse();
    // A scale of 0 leaves no inverse. The far negative point fails HitTestLocal, so a flattened
    // object is not hit.
    if (!inverse)
        return {-1e9f, -1e9f};
    return inverse->Apply(point);
}

// Takes the root's own transform off again. Without a root the result stays global, and
// RootToLocal makes the matching choice.
Vec2 GObject::LocalToRoot(Vec2 point) const {
    const Vec2 g = LocalToGlobal(point);
    if (GRoot* r = root())
        return r->GlobalToLocal(g);
    return g;
}

Vec2 GObject::RootToLocal(Vec2 point) const {
    if (GRoot* r = root())
        return GlobalToLocal(r->LocalToGlobal(point));
    return GlobalToLocal(point);
}

Vec2 GObject::TransformPoint(Vec2 point, const GObject* target) const {
    const Vec2 g = LocalToGlobal(point);
    // A null target asks for global coordinates.
    return target ? target->GlobalToLocal(g) : g;
}

// Returns the upright box around the transformed rectangle. All four corners are needed because
// rotation can make any of them the extreme one: 100 by 50 turned by 90 degrees gives 50 by 100.
Rect GObject::TransformRect(const Rect& rect, const GObject* target) const {
    const Vec2 corners[4] = {{rect.x, rect.y},
                             {rect.x + rect.width, rect.y},
                             {rect.x, rect.y + rect.height},
                             {rect.x + rect.width, rect.y + rect.height}};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vec2& c : corners) {
        const Vec2 p = TransformPoint(c, target);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The near edges belong to the object and the far ones do not, so two objects side by side never
// both claim their shared edge. An object of zero width or height is never hit.
bool GObject::HitTestLocal(Vec2 local) const {
    return local.x >= 0 && local.y >= 0 && local.x < width_ && local.y < height_;
}

void GObject::DispatchEvent(EventType type, EventContext& context) {
    // The sender is set before listeners run, so a context passed on from another object names
    // this one.
    context.sender(this);
    Listener(type).Call(context, token_);
}

// There is one gear for each type. Binding again destroys the earlier one, so a reference returned
// before must not be kept.
Gear& GObject::BindGear(GearType type, Controller* controller) {
    auto& slot = gears_[static_cast<int>(type)];
    slot = std::make_unique<Gear>(type, this, controller);
    return *slot;
}

void GObject::HandleControllerChanged(Controller* controller) {
    for (auto& g : gears_) {
        if (!g || g->controller() != controller)
            continue;
        // Apply goes through the ordinary setters, which call UpdateGear; the count keeps them
        // from writing the applied value back. It is a counter and not a flag so that a nested
        // change does not lift the guard early.
        ++applyingGear_;
        g->Apply();
        --applyingGear_;
    }
}

void GObject::UpdateGear(GearType type) {
    if (applyingGear_ > 0)
        return;
    if (Gear* g = gears_[static_cast<int>(type)].get())
        g->UpdateState();
}

// The start is the value at the time of the call. The target and property tell the tween what to
// drive, by way of ApplyTweenValue.
TweenHandle GObject::TweenMove(Vec2 end, float duration) {
    return GTween::To(xy(), end, duration).SetTarget(this, TweenPropType::XY);
}
TweenHandle GObject::TweenMoveX(float end, float duration) {
    return GTween::To(x_, end, duration).SetTarget(this, TweenPropType::X);
}
TweenHandle GObject::TweenScale(Vec2 end, float duration) {
    return GTween::To(scale(), end, duration).SetTarget(this, TweenPropType::Scale);
}
TweenHandle GObject::TweenFade(float end, float duration) {
    return GTween::To(alpha_, end, duration).SetTarget(this, TweenPropType::Alpha);
}
TweenHandle GObject::TweenRotate(float end, float duration) {
    return GTween::To(rotation_, end, duration).SetTarget(this, TweenPropType::Rotation);
}
// The timer is registered with this object as its owner, which is how CancelTimers finds it again.
std::uint64_t GObject::DelayedCall(float seconds, std::function<void()> callback) {
    return GRoot::inst().timers().CallLater(*this, seconds, std::move(callback));
}

std::uint64_t GObject::AddTimer(float interval, int repeat, std::function<void()> callback) {
    return GRoot::inst().timers().Add(*this, interval, repeat, std::move(callback));
}

int GObject::CancelTimers() {
    // Without a root there are no timers to cancel, and asking for the instance is avoided.
    if (!GRoot::HasInstance())
        return 0;
    return GRoot::inst().timers().RemoveOwnedBy(*this);
}

// Properties of a single number arrive in v.x, even Y and Height, while pairs use x and y. Values
// go through the setters, so clamping, redraw and gears work as for a direct change.
void GObject::ApplyTweenValue(TweenPropType prop, const TweenValue& v) {
    switch (prop) {
        case TweenPropType::X:
            SetXY(v.x, y_);
            break;
        case TweenPropType::Y:
            SetXY(x_, v.x);
            break;
        case TweenPropType::XY:
            SetXY(v.x, v.y);
            break;
        case TweenPropType::Width:
            SetSize(v.x, height_);
            break;
        case TweenPropType::Height:
            SetSize(width_, v.x);
            break;
        case TweenPropType::Size:
            SetSize(v.x, v.y);
            break;
        case TweenPropType::ScaleX:
            SetScale(v.x, scaleY_);
            break;
        case TweenPropType::ScaleY:
            SetScale(scaleX_, v.x);
            break;
        case TweenPropType::Scale:
            SetScale(v.x, v.y);
            break;
        case TweenPropType::Rotation:
            rotation(v.x);
            break;
        case TweenPropType::Alpha:
            alpha(v.x);
            break;
        default:
            // Properties unknown here are ignored; a derived class handles its own in an override,
            // as GLoader does.
            break;
    }
}

// Mirrors ApplyTweenValue: a value read here and applied again leaves the object unchanged. Add a
// property to both switches together.
TweenValue GObject::ReadTweenValue(TweenPropType prop) const {
    switch (prop) {
        case TweenPropType::X:
            return TweenValue(x_);
        case TweenPropType::Y:
            return TweenValue(y_);
        case TweenPropType::XY:
            return {x_, y_};
        case TweenPropType::Width:
            return TweenValue(width_);
        case TweenPropType::Height:
            return TweenValue(height_);
        case TweenPropType::Size:
            return {width_, height_};
        case TweenPropType::ScaleX:
            return TweenValue(scaleX_);
        case TweenPropType::ScaleY:
            return TweenValue(scaleY_);
        case TweenPropType::Scale:
            return {scaleX_, scaleY_};
        case TweenPropType::Rotation:
            return TweenValue(rotation_);
        case TweenPropType::Alpha:
            return TweenValue(alpha_);
        default:
            return {};
    }
}

void GObject::MarkDisposedDeep() {
    if (disposed_)
        return;
    // The flag goes up before HandleDisposed, so a call that comes back to this object returns at
    // once.
    disposed_ = true;
    token_.reset();
    HandleDisposed();
}

void GObject::Dispose() {
    if (disposed_)
        return;
    MarkDisposedDeep();
    std::vector<DisposedHandler> handlers;
    // Watchers are gathered while the subtree is still whole, and before any callback can change
    // it.
    TakeDisposedHandlers(*this, handlers);
    if (parent_ != nullptr) {
        // RemoveChild hands over ownership, and deletion is deferred because this method and
        // perhaps its callers are still running on the object. An object without a parent stays
        // with whoever owns it.
        std::unique_ptr<GObject> owned = parent_->RemoveChild(this);
        GRoot::inst().DeferDelete(std::move(owned));
    }
    // Callbacks run last, when the object is already marked and detached, so none of them finds it
    // in the tree.
    RunDisposedHandlers(handlers);
}

// Decides by type instead of a dynamic cast. A new type derived from GComponent must be listed
// here, or subtree walks such as SetRenderLayerDeep treat it as having no children.
GComponent* GObject::asCom() {
    switch (type()) {
        case ObjectType::Component:
        case ObjectType::Button:
        case ObjectType::ProgressBar:
        case ObjectType::List:
        case ObjectType::Root:
            return static_cast<GComponent*>(this);
        default:
            return nullptr;
    }
}
void GObject::MarkDirty() {
    // Invalidation is not tied to an object: any change marks the whole root.
    GRoot::Invalidate();
}

// Builds the path from the object upwards, putting each parent in front and leaving out the root,
// as in "shop/(unnamed)/items". It is meant for messages: names need not be unique.
std::string GObject::PathName() const {
    std::string path = name_.empty() ? std::string("(unnamed)") : name_;
    for (const GObject* p = parent_; p != nullptr && p->type() != ObjectType::Root;
         p = p->parent_) {
        path = (p->name_.empty() ? std::string("(unnamed)") : p->name_) + "/" + path;
    }
    return path;
}

}  // namespace ui
