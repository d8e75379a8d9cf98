#pragma once

#include <memory>
#include <string>

#include "foundation/IPool.h"
#include "platform/engine/Component.h"
#include "platform/render/Effects.h"
#include "platform/ui/Types.h"
#include "puzzle/LevelPorts.h"

namespace engine {
class AudioSource;
}

namespace ui {
class GComponent;
class GObject;
class Transition;
}  // namespace ui

// The pooled effects of the board and the windows. Each keeps one effect instance made on first
// use and only moves and replays it afterwards; an instance that went with its parent is made
// again. Positions are in the coordinates of the parent the effect lives in (the root's for the
// bursts), lengths in effect units times the scale.

// The common shape of the bursts that give themselves back to their pool after a fixed time.
class AutoReturnEffect : public IPool {
  public:
    void Reset() override {}
    void Dispose() override {}
    bool _Reseted() const override { return reseted_; }
    void _Reseted(bool value) override { reseted_ = value; }
    // How often an instance was made from its definition (tests of the reuse).
    int instantiations() const { return instantiations_; }
    const render::EffectHandle& go() const { return go_; }

  protected:
    // Places and plays the effect at its scale along x and y, and returns it to the pool
    // after seconds.
    void Play(const std::string& resource, ui::GObject* parent, ui::Vec2 pos, ui::Vec2 scale,
              float seconds);

  private:
    render::EffectHandle go_;
    bool reseted_ = false;
    int instantiations_ = 0;
    int plays_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The sparkle inside a flying coin.
class FlyEffect : public AutoReturnEffect {
  public:
    PoolType _PoolType() const override { return PoolType::FlyEffect; }
    void SetValue(ui::Vec2 pos, ui::GObject* _root, int x, int y);
    // "Effect/flareStar" on OS versions above 23, the lighter "Effect/Min_flareStar" otherwise
    // (also before the version is known, -1).
    static std::string ResourceFor(int versionNum);
};

// The level-cleared fireworks.
class Lipao : public AutoReturnEffect {
  public:
    PoolType _PoolType() const override { return PoolType::Lipao; }
    void SetValue(ui::Vec2 pos, int x, int y);
};

// The burst of a matched tile.
class BoxBom : public AutoReturnEffect {
  public:
    PoolType _PoolType() const override { return PoolType::BoxBom; }
    void SetValue(ui::Vec2 pos, float _scale);
};

// The burst of a tile the bomb tool removes.
class Bom : public AutoReturnEffect {
  public:
    PoolType _PoolType() const override { return PoolType::Bom; }
    void SetValue(ui::Vec2 pos, float _scale);
};

// The result window's fireworks; its holder returns it.
class Firework : public IPool {
  public:
    PoolType _PoolType() const override { return PoolType::Firework; }
    Firework* SetValue();
    void Reset() override;
    void Dispose() override {}
    bool _Reseted() const override { return reseted_; }
    void _Reseted(bool value) override { reseted_ = value; }

  private:
    render::EffectHandle com_;
    bool reseted_ = false;
};

// A glowing trail with sparks, carried by a star.
class DragEffect : public IPool {
  public:
    PoolType _PoolType() const override { return PoolType::DragEffect; }
    void SetValue(ui::GObject* root, ui::Vec2 pos, float _scale);
    // The trail starts afresh from where its parent now is.
    void Replay();
    void ClearTrail(bool b);
    void Sys(bool b);
    void Reset() override;
    void Dispose() override {}
    bool _Reseted() const override { return reseted_; }
    void _Reseted(bool value) override { reseted_ = value; }
    const render::EffectHandle& go() const { return go_; }

  private:
    render::EffectHandle go_;
    bool reseted_ = false;
};

// One star of a link, with its trail for life.
class Star : public IPool {
  public:
    Star();
    ~Star() override;
    PoolType _PoolType() const override { return PoolType::Star; }
    void SetValue();
    void Show();
    void Reset() override;
    void Dispose() override {}
    bool _Reseted() const override { return reseted_; }
    void _Reseted(bool value) override { reseted_ = value; }

    ui::GComponent* _Com() const { return com_; }
    // Takes the star's component out of wherever it lies (the screen adds it to its layer).
    std::unique_ptr<ui::GObject> TakeCom();
    // Makes the component again when it went with the layer it lay on; true when it did.
    bool Ensure();
    DragEffect* eff = nullptr;

  private:
    void Make();
    // Held while the star is not on a layer; once added, the layer owns it and the star keeps
    // a pointer, watched for disposal.
    std::unique_ptr<ui::GObject> own_;
    ui::GComponent* com_ = nullptr;
    ui::Transition* _Show = nullptr;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    bool reseted_ = false;
};

// Plays "星星收获" for collected stars: at most three plays owed at once, one after another.
class StarCollent : public engine::Component {
  public:
    static StarCollent* inst;
    void Awake() override { inst = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Play();
    int count() const { return count_; }
    // The sound source; tests give one.
    void Source(engine::AudioSource* source) { _Source = source; }
    // Counts every play started (tests).
    int plays() const { return plays_; }

  private:
    engine::AudioSource* _Source = nullptr;
    int count_ = 0;
    int plays_ = 0;
};

// The level logic's port for the celebration effect: a Lipao from the pool.
class LipaoPort : public ILipao {
  public:
    void SetValue(float x, float y, int scaleX, int scaleY) override;
};

// Puts the effect classes into the pools of their kinds.
void RegisterBoardEffects();
