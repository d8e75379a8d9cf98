/*
 * Keeps one process-wide registry of effect definitions, failed paths and live instances.
 * Instantiate takes a definition from the cache or from disk, ties a new instance to its parent
 * and adds it to the live list. Update prunes that list, then steps the active instances under
 * their parents' global transforms. Pruning waits for Update, so a destroyed instance can still
 * appear in Live until then.
 */
#include "platform/render/Effects.h"

#include <algorithm>
#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StaticReset.h"
#include "platform/ui/GObject.h"

namespace render {
namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Overlays, &Effects::Clear);

struct Registry {
    std::map<std::string, std::shared_ptr<const EffectDef>> defs;
    std::map<std::string, bool> failed;
    std::vector<EffectHandle> live;
    int loads = 0;
};

Registry& Reg() {
    static Registry r;
    return r;
}

Affine ToAffine(const ui::Affine2D& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

}  // namespace

void EffectInstance::ClearTrail() {
    if (auto* t = effect_.trail()) {
        t->Clear();
    }
}

void EffectInstance::TrailEmitting(bool emitting) {
    if (auto* t = effect_.trail()) {
        t->emitting(emitting);
    }
}

void EffectInstance::SetParent(ui::GObject* parent) {
    parent_ = parent;
    hadParent_ = parent != nullptr;
    // The raw pointer cannot tell whether the object still exists; the token expires with it,
    // without keeping it alive.
    parentToken_ = parent != nullptr ? parent->token() : std::weak_ptr<void>();
}

ui::GObject* EffectInstance::parent() const {
    return destroyed() ? nullptr : parent_;
}

bool EffectInstance::destroyed() const {
    if (destroyed_) {
        return true;
    }
    // The token is tested first because isDisposed reads through parent_. hadParent_ exempts root
    // instances, whose empty token always counts as expired.
    return hadParent_ && (parentToken_.expired() || parent_->isDisposed());
}

// A negative layer_ means none was set: the parent's render layer applies, or 0 at the root.
int EffectInstance::layer() const {
    if (layer_ >= 0) {
        return layer_;
    }
    const ui::GObject* p = parent();
    return p != nullptr ? p->renderLayer() : 0;
}

std::shared_ptr<const EffectDef> Effects::Definition(const std::string& resourcePath) {
    Registry& r = Reg();
    if (auto it = r.defs.find(resourcePath); it != r.defs.end()) {
        return it->second;
    }
    // A path that failed once is not tried or logged again until Clear.
    if (r.failed.contains(resourcePath)) {
        return nullptr;
    }
    // Resource paths are ours ("Effect/BoxBom"); anything that climbs out of the assets is refused.
    if (!engine::Resources::IsSafePath(resourcePath)) {
        engine::Log::Error("Effect: bad resource path \"" + resourcePath + "\"");
        r.failed[resourcePath] = true;
        return nullptr;
    }
    const auto file = engine::Resources::Resolve(resourcePath, {".json"});
    if (!file) {
        engine::Log::Error("Effect: definition not found: " + resourcePath);
        r.failed[resourcePath] = true;
        return nullptr;
    }
    // Counted before parsing, so a malformed file counts as a load too.
    ++r.loads;
    auto def = EffectDef::Load(*file);
    if (!def) {
        r.failed[resourcePath] = true;
        return nullptr;
    }
    r.defs[resourcePath] = def;
    return def;
}

EffectHandle Effects::Instantiate(const std::string& resourcePath, ui::GObject* parent) {
    auto def = Definition(resourcePath);
    if (!def) {
        return nullptr;
    }
    auto inst = std::make_shared<EffectInstance>(def);
    inst->SetParent(parent);
    // The list holds one reference itself: with one outside owner the count is 2, and once that
    // owner lets go it is 1, which Update takes as abandoned.
    Reg().live.push_back(inst);
    return inst;
}

void Effects::Update(float dt) {
    auto& live = Reg().live;
    // Instances nobody holds any more, or whose parent went, leave the list.
    live.erase(
        std::remove_if(live.begin(), live.end(),
                       [](const EffectHandle& h) { return h.use_count() == 1 || h->destroyed(); }),
        live.end());
    // Copied after the pruning, since the copy raises every use count; iterating over it stays
    // valid if the live list changes meanwhile.
    const auto snapshot = live;
    for (const auto& h : snapshot) {
        if (!h->active()) {
            continue;
        }
        const ui::GObject* p = h->parent();
        const Affine parent = p != nullptr ? ToAffine(p->LocalToGlobalTransform()) : Affine{};
        h->effect().Update(dt, parent);
    }
}

const std::vector<EffectHandle>& Effects::Live() {
    return Reg().live;
}

bool Effects::Animating() {
    for (const auto& h : Reg().live) {
        if (h->destroyed() || !h->active() || !h->effect().Animating()) {
            continue;
        }
        const ui::GObject* p = h->parent();
        if (p == nullptr || p->onStageVisible()) {
            return true;
        }
    }
    return false;
}

// Instances still held elsewhere survive this but are no longer updated.
void Effects::Clear() {
    Registry& r = Reg();
    r.live.clear();
    r.defs.clear();
    r.failed.clear();
    r.loads = 0;
}

int Effects::DefinitionLoads() {
    return Reg().loads;
}

}  // namespace render
