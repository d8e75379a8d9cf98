#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/ParticleEffect.h"

namespace ui {
class GObject;
}

namespace render {

class Canvas;

// A particle effect living in the interface: parented to a UI object (it moves, hides and dies
// with it) or placed in root coordinates. Handed out by Effects::Instantiate; the owner keeps
// the handle and may test whether the instance was destroyed together with its parent.
class EffectInstance {
  public:
    ParticleEffect& effect() { return effect_; }
    const ParticleEffect& effect() const { return effect_; }

    void Play() { effect_.Play(); }
    void Stop(bool clear = false) { effect_.Stop(clear); }
    // Local position in the parent's space (root space without a parent).
    void SetPosition(float x, float y) { effect_.SetPosition(x, y); }
    void SetScale(float s) { effect_.SetScale(s); }
    void SetScale(float sx, float sy) { effect_.SetScale(sx, sy); }
    void ClearTrail();
    void TrailEmitting(bool emitting);
    bool HasTrail() { return effect_.trail() != nullptr; }

    // Moves the effect under another object (nothing: the root), keeping its local position.
    void SetParent(ui::GObject* parent);
    ui::GObject* parent() const;
    // Destroyed when its parent was disposed or Destroy was called.
    bool destroyed() const;
    void Destroy() { destroyed_ = true; }
    // Draw order: effects draw after the objects of lower layers and before higher ones.
    int layer() const;
    void layer(int value) { layer_ = value; }
    void active(bool value) { active_ = value; }
    bool active() const { return active_; }

    explicit EffectInstance(std::shared_ptr<const EffectDef> def) : effect_(std::move(def)) {}

  private:
    friend class Effects;
    ParticleEffect effect_;
    ui::GObject* parent_ = nullptr;
    std::weak_ptr<void> parentToken_;
    bool hadParent_ = false;
    bool destroyed_ = false;
    bool active_ = true;
    int layer_ = -1;
};

using EffectHandle = std::shared_ptr<EffectInstance>;

// The effects of the interface: instantiated from definitions by resource path ("Effect/BoxBom"
// is Effect/BoxBom.json below the resource folders, read once), updated once per frame and drawn
// with the tree.
class Effects {
  public:
    // None (with one logged error) when the definition is missing or malformed.
    static EffectHandle Instantiate(const std::string& resourcePath, ui::GObject* parent);
    static std::shared_ptr<const EffectDef> Definition(const std::string& resourcePath);
    static void Update(float dt);
    static const std::vector<EffectHandle>& Live();
    // Whether an effect that is drawn still has particles or a trail to show (one under a hidden
    // object is not drawn); while one has, every frame looks different.
    static bool Animating();
    // Drops every instance and cached definition (tests, shutdown).
    static void Clear();
    // Number of definitions read from disk since the last Clear.
    static int DefinitionLoads();
};

}  // namespace render
