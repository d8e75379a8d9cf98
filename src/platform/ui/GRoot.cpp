#include "platform/ui/GRoot.h"

#include <algorithm>

#include "platform/ui/GList.h"

namespace ui {

namespace {
std::unique_ptr<GRoot>& Slot() {
    static std::unique_ptr<GRoot> root;
    return root;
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
    auto& slot = Slot();
    if (!slot)
        slot = std::make_unique<GRoot>();
    return *slot;
}

bool GRoot::HasInstance() {
    return Slot() != nullptr;
}

void GRoot::ResetInstance() {
    // Move out first so that nothing torn down with the old root reaches it through inst().
    std::unique_ptr<GRoot> old = std::move(Slot());
    old.reset();
}

void GRoot::Invalidate() {
    if (auto& slot = Slot())
        ++slot->revision_;
}

GRoot::GRoot()
    : sound_(std::make_shared<NullSoundSink>()),
      textMetrics_(std::make_shared<SimpleTextMetrics>()) {
    name("GRoot");
    opaque(false);
    SetSize(kDesignWidth, kDesignHeight);
}

GRoot::~GRoot() {
    tweens_.Clear();
    disposed_.clear();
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
    FlushDisposed();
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
    return HitChildren(this, inverse->Apply(globalPosition));
}

GObject* GRoot::HitChildren(GComponent* com, Vec2 local) {
    const auto& kids = com->children();
    for (int i = static_cast<int>(kids.size()) - 1; i >= 0; --i) {
        GObject* c = kids[i].get();
        if (!c->touchable() || !c->internalVisible() || c->type() == ObjectType::Group)
            continue;
        const auto inverse = c->LocalTransform().Inverse();
        if (!inverse)
            continue;
        const Vec2 p = inverse->Apply(local);
        if (GComponent* cc = c->asCom()) {
            if (cc->clipping() && !cc->HitTestLocal(p))
                continue;
            if (GObject* hit = HitChildren(cc, p))
                return hit;
            if (cc->opaque() && cc->HitTestLocal(p))
                return cc;
        } else if (c->HitTestLocal(p)) {
            return c;
        }
    }
    return nullptr;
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
    if (FindTouch(touchId) != nullptr)
        TouchEnd(touchId, position);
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
    const bool targetAlive = touch.target != nullptr && !touch.targetToken.expired();
    if (!touchable()) {
        if (targetAlive) {
            for (GObject* o = touch.target; o != nullptr; o = o->parent())
                o->HandleTouchCancel();
        }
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

void GRoot::CancelTouches() {
    auto touches = std::move(touches_);
    touches_.clear();
    for (auto& t : touches) {
        if (t.target == nullptr || t.targetToken.expired())
            continue;
        for (GObject* o = t.target; o != nullptr; o = o->parent())
            o->HandleTouchCancel();
    }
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

}  // namespace ui
