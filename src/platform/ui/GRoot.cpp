#include "platform/ui/GRoot.h"

#include <algorithm>
#include <utility>

#include "platform/engine/StaticReset.h"
#include "platform/ui/GList.h"
#include "platform/ui/GTextField.h"

namespace ui {
namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Root, &GRoot::ResetInstance);

// Plain pointers, never destroyed themselves, so that the root can be asked about at any moment
// of the program's exit. While a root is torn down it is no longer the instance, but what it tears
// down may still reach it (and finds it whole).
struct RootSlot {
    GRoot* root = nullptr;
    GRoot* dying = nullptr;
};
RootSlot& Slot() {
    static RootSlot slot;
    return slot;
}

// A root still alive when the program exits is torn down like any other, before the statics that
// were made before it.
struct TearDownAtExit {
    TearDownAtExit() = default;
    TearDownAtExit(const TearDownAtExit&) = delete;
    TearDownAtExit& operator=(const TearDownAtExit&) = delete;
    ~TearDownAtExit() { GRoot::ResetInstance(); }
};

// A search of the tree for the object under a point, from the top down: either the first hit in
// tree order, or the hit of the highest render layer (the first of that layer found).
struct HitSearch {
    bool byLayer = false;
    GObject* found = nullptr;
    // Whether the search is over.
    bool Offer(GObject* object) {
        if (!byLayer) {
            found = object;
            return true;
        }
        if (found == nullptr || object->renderLayer() > found->renderLayer())
            found = object;
        return false;
    }
};

bool Hittable(const GObject& o) {
    return o.touchable() && o.internalVisible() && o.type() != ObjectType::Group;
}

// Children later in the list are drawn above earlier ones and above their parent, so they are
// asked first.
bool HitChildren(const GComponent& com, Vec2 local, HitSearch& search) {
    const auto& kids = com.children();
    for (int i = static_cast<int>(kids.size()) - 1; i >= 0; --i) {
        GObject* c = kids[static_cast<size_t>(i)].get();
        if (!Hittable(*c))
            continue;
        const auto inverse = c->LocalTransform().Inverse();
        if (!inverse)
            continue;
        const Vec2 p = inverse->Apply(local);
        if (GComponent* cc = c->asCom()) {
            if (cc->clipping() && !cc->HitTestLocal(p))
                continue;
            if (HitChildren(*cc, p, search))
                return true;
            if (cc->opaque() && cc->HitTestLocal(p) && search.Offer(cc))
                return true;
        } else if (c->HitTestLocal(p) && search.Offer(c)) {
            return true;
        }
    }
    return false;
}

// Whether a touchable object of a layer above the given one may lie in the tree. Subtrees with
// every object on layer 0 are skipped when the layer is not below 0.
bool HasLayerAbove(const GComponent& com, int layer) {
    if (layer >= 0 && com.layeredDescendants() == 0)
        return false;
    for (const auto& c : com.children()) {
        if (!c->touchable())
            continue;
        if (c->renderLayer() > layer)
            return true;
        if (const GComponent* cc = c->asCom(); cc != nullptr && HasLayerAbove(*cc, layer))
            return true;
    }
    return false;
}

bool IsSelfOrAncestor(const GObject* ancestor, const GObject* object) {
    for (const GObject* o = object; o != nullptr; o = o->parent()) {
        if (o == ancestor)
            return true;
    }
    return false;
}
}  // namespace

GRoot& GRoot::inst() {
    RootSlot& slot = Slot();
    if (slot.root == nullptr) {
        if (slot.dying != nullptr)
            return *slot.dying;
        slot.root = new GRoot();
        static TearDownAtExit atExit;
    }
    return *slot.root;
}

bool GRoot::HasInstance() {
    return Slot().root != nullptr;
}

void GRoot::ResetInstance() {
    RootSlot& slot = Slot();
    if (slot.root == nullptr || slot.dying != nullptr)
        return;
    slot.dying = std::exchange(slot.root, nullptr);
    delete slot.dying;
    slot.dying = nullptr;
}

float GRoot::SecondsToNextEvent() const {
    for (const auto& [list, token] : scrollers_) {
        if (!token.expired()) {
            return 0;
        }
    }
    return tweens_.SecondsToNextEvent();
}

void GRoot::Invalidate() {
    if (GRoot* root = Slot().root)
        ++root->revision_;
}

GRoot::GRoot()
    : sound_(std::make_shared<NullSoundSink>()),
      textMetrics_(std::make_shared<SimpleTextMetrics>()) {
    name("GRoot");
    opaque(false);
    SetSize(kDesignWidth, kDesignHeight);
}

GRoot::~GRoot() {
    // The stage goes first, while the tweens, timers and disposed list it may still reach are
    // whole; only then the tweens that are left.
    touches_.clear();
    while (numChildren() > 0 || !disposed_.empty()) {
        while (numChildren() > 0)
            RemoveChildAt(numChildren() - 1);
        FlushDisposed();
    }
    tweens_.Clear();
    FlushDisposed();
}

void GRoot::SetContentScale(float designWidth, float designHeight, float screenWidth,
                            float screenHeight) {
    if (designWidth <= 0 || designHeight <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return;
    const float scale = std::min(screenWidth / designWidth, screenHeight / designHeight);
    SetScale(scale, scale);
    SetSize(screenWidth / scale, screenHeight / scale);
    screenSize_ = {screenWidth, screenHeight};
}

void GRoot::Update(float dt) {
    tweens_.Update(dt);
    if (!scrollers_.empty()) {
        auto moving = std::move(scrollers_);
        scrollers_.clear();
        for (auto& [list, token] : moving) {
            if (!token.expired() && list->UpdateScroll(dt))
                AddScroller(list);
        }
    }
    FlushDisposed();
}

void GRoot::AddScroller(GList* list) {
    for (const auto& s : scrollers_) {
        if (s.first == list && !s.second.expired())
            return;
    }
    scrollers_.emplace_back(list, list->token());
}

void GRoot::DeferDelete(std::unique_ptr<GObject> object) {
    if (object)
        disposed_.push_back(std::move(object));
}

void GRoot::FlushDisposed() {
    // Destroying an object may dispose others (its owner's bookkeeping); take them in turns.
    while (!disposed_.empty()) {
        auto batch = std::move(disposed_);
        disposed_.clear();
        batch.clear();
    }
}

GRoot::Touch* GRoot::FindTouch(int id) {
    for (auto& t : touches_) {
        if (t.id == id)
            return &t;
    }
    return nullptr;
}

GObject* GRoot::HitTest(Vec2 globalPosition) {
    if (!touchable() || !visible())
        return nullptr;
    const auto inverse = LocalTransform().Inverse();
    if (!inverse)
        return nullptr;
    const Vec2 local = inverse->Apply(globalPosition);
    HitSearch first;
    HitChildren(*this, local, first);
    // Few objects sit on another layer (a toast, a flying coin), so the search by layers runs
    // only when one could be above the first hit.
    if (first.found == nullptr || !HasLayerAbove(*this, first.found->renderLayer()))
        return first.found;
    HitSearch layered;
    layered.byLayer = true;
    HitChildren(*this, local, layered);
    return layered.found;
}

void GRoot::Bubble(EventType type, GObject* initiator, const InputEvent& input) {
    if (initiator == nullptr)
        return;
    std::vector<std::pair<GObject*, std::weak_ptr<void>>> chain;
    for (GObject* o = initiator; o != nullptr; o = o->parent())
        chain.emplace_back(o, o->token());
    EventContext context(type, initiator, input);
    for (auto& [object, token] : chain) {
        if (token.expired())
            continue;
        context.sender(object);
        switch (type) {
            case EventType::Click:
                object->HandleClickBubble(context);
                break;
            case EventType::TouchBegin:
                object->HandleTouchBeginBubble(context);
                break;
            case EventType::TouchEnd:
                object->HandleTouchEndBubble(context);
                break;
            default:
                break;
        }
        if (token.expired())
            continue;
        context.sender(object);
        object->Listener(type).Call(context, token);
        if (context.isPropagationStopped())
            break;
    }
}

void GRoot::TouchBegin(int touchId, Vec2 position) {
    if (touchSwitch_ && FindTouch(touchId) == nullptr && touchSwitch_()) {
        return;
    }
    // A copy: a watcher may add or remove watchers.
    const auto watchers = touchWatchers_;
    for (const auto& [handle, watcher] : watchers) {
        if (watcher) {
            watcher();
        }
    }
    // A second down of the same finger means its up was lost: that touch ends without a click.
    if (Touch* stale = FindTouch(touchId)) {
        const Touch old = *stale;
        touches_.erase(touches_.begin() + (stale - touches_.data()));
        CancelTouch(old);
    }
    if (singleTouch_ && !touches_.empty())
        return;
    lastTouch_ = position;
    Touch touch;
    touch.id = touchId;
    touch.begin = touch.last = position;
    GObject* hit = HitTest(position);
    if (hit != nullptr) {
        touch.target = hit;
        touch.targetToken = hit->token();
        for (GObject* o = hit; o != nullptr; o = o->parent()) {
            if (o->type() == ObjectType::List && static_cast<GList*>(o)->scrollable()) {
                touch.scroller = static_cast<GList*>(o);
                touch.scrollerToken = o->token();
                break;
            }
        }
    }
    // A touch that catches a gliding list only stops it: it is no tap.
    if (touch.scroller != nullptr && touch.scroller->HoldScroll())
        touch.dragging = true;
    touches_.push_back(touch);
    if (hit != nullptr)
        Bubble(EventType::TouchBegin, hit, {position, touchId});
}

void GRoot::TouchMove(int touchId, Vec2 position) {
    Touch* t = FindTouch(touchId);
    if (t == nullptr)
        return;
    lastTouch_ = position;
    const Vec2 previous = t->last;
    t->last = position;
    if (!touchable())
        return;
    if (t->scroller != nullptr && !t->scrollerToken.expired()) {
        const float scale = std::max(contentScaleFactor(), 0.0001f);
        if (!t->dragging && ((position - t->begin) * (1 / scale)).Length() > kDragThreshold) {
            t->dragging = true;
        }
        if (t->dragging)
            t->scroller->ScrollByGlobal(previous, position);
    }
    t = FindTouch(touchId);
    if (t != nullptr && t->target != nullptr && !t->targetToken.expired()) {
        Bubble(EventType::TouchMove, t->target, {position, touchId});
    }
}

void GRoot::TouchEnd(int touchId, Vec2 position) {
    Touch* found = FindTouch(touchId);
    if (found == nullptr)
        return;
    const Touch touch = *found;
    touches_.erase(touches_.begin() + (found - touches_.data()));
    lastTouch_ = position;
    if (touch.scroller != nullptr && !touch.scrollerToken.expired())
        touch.scroller->ReleaseScroll(touch.dragging && touchable());
    const bool targetAlive = touch.target != nullptr && !touch.targetToken.expired();
    if (!touchable()) {
        CancelTouch(touch);
        return;
    }
    if (targetAlive)
        Bubble(EventType::TouchEnd, touch.target, {position, touchId});
    if (touch.dragging || touch.targetToken.expired() || touch.target == nullptr)
        return;
    GObject* hitEnd = HitTest(position);
    if (hitEnd == nullptr)
        return;
    GObject* initiator = nullptr;
    if (IsSelfOrAncestor(touch.target, hitEnd)) {
        initiator = touch.target;
    } else if (IsSelfOrAncestor(hitEnd, touch.target)) {
        initiator = hitEnd;
    }
    if (initiator != nullptr)
        Bubble(EventType::Click, initiator, {position, touchId});
}

void GRoot::CancelTouch(const Touch& touch) {
    if (touch.scroller != nullptr && !touch.scrollerToken.expired())
        touch.scroller->ReleaseScroll(false);
    if (touch.target == nullptr || touch.targetToken.expired())
        return;
    for (GObject* o = touch.target; o != nullptr; o = o->parent())
        o->HandleTouchCancel();
}

void GRoot::CancelTouches() {
    auto touches = std::move(touches_);
    touches_.clear();
    for (auto& t : touches)
        CancelTouch(t);
}

void GRoot::SetSoundSink(std::shared_ptr<ISoundSink> sink) {
    sound_ = sink ? std::move(sink) : std::make_shared<NullSoundSink>();
}

void GRoot::PlayOneShotSound(const std::string& clip, float volumeScale) {
    if (!soundEnabled_ || clip.empty())
        return;
    sound_->PlayOneShot(clip, std::clamp(soundVolume_ * volumeScale, 0.0f, 1.0f));
}

void GRoot::PlayOneShotClip(const engine::AudioClipPtr& clip, float volumeScale) {
    if (!soundEnabled_ || !clip)
        return;
    sound_->PlayClip(clip, std::clamp(soundVolume_ * volumeScale, 0.0f, 1.0f));
}

void GRoot::StopSounds() {
    sound_->StopAll();
}

void GRoot::SetTextMetrics(std::shared_ptr<ITextMetrics> metrics) {
    textMetrics_ = metrics ? std::move(metrics) : std::make_shared<SimpleTextMetrics>();
}

void GRoot::textScale(float value) {
    if (!(value > 0) || value == textScale_) {
        return;
    }
    textScale_ = value;
    const auto relayout = [](const auto& self, GObject& o) -> void {
        if (auto* text = o.As<GTextField>()) {
            text->Relayout();
        }
        if (GComponent* com = o.asCom()) {
            for (const auto& child : com->children()) {
                self(self, *child);
            }
        }
    };
    relayout(relayout, *this);
}

void GRoot::highContrast(bool value) {
    if (value != highContrast_) {
        highContrast_ = value;
        MarkDirty();
    }
}

}  // namespace ui

namespace ui {

int GRoot::AddNavHandler(std::function<bool(NavKey)> handler) {
    const int handle = nextNavHandle_++;
    navHandlers_.emplace_back(handle, std::move(handler));
    return handle;
}

void GRoot::RemoveNavHandler(int handle) {
    std::erase_if(navHandlers_, [handle](const auto& h) { return h.first == handle; });
}

int GRoot::AddTouchWatcher(std::function<void()> watcher) {
    const int handle = nextNavHandle_++;
    touchWatchers_.emplace_back(handle, std::move(watcher));
    return handle;
}

void GRoot::RemoveTouchWatcher(int handle) {
    std::erase_if(touchWatchers_, [handle](const auto& w) { return w.first == handle; });
}

bool GRoot::Nav(NavKey key) {
    if (navWatcher_) {
        navWatcher_(key);
    }
    // A copy: a handler may open or close a screen, adding or removing handlers.
    const auto handlers = navHandlers_;
    for (std::size_t i = handlers.size(); i-- > 0;) {
        const int handle = handlers[i].first;
        const auto& handler = handlers[i].second;
        const bool present = std::any_of(navHandlers_.begin(), navHandlers_.end(),
                                         [handle](const auto& h) { return h.first == handle; });
        if (present && handler && handler(key)) {
            return true;
        }
    }
    return false;
}

}  // namespace ui
