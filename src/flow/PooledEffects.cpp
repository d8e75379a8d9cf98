/*
 * Plays the particle effects of the board and windows on objects that the pools hand out again and
 * again. The bursts share AutoReturnEffect::Play, which makes or reuses an instance, replays it
 * and books its own return on the root's timers. Firework, DragEffect and Star have no such timer;
 * their Reset quiets them until the next use. A Star also borrows a DragEffect and keeps it.
 * RegisterBoardEffects gives the pools a factory for each kind.
 */
#include "flow/PooledEffects.h"

#include "economy/MyData.h"
#include "foundation/AccessOptions.h"
#include "foundation/PoolsGeneral.h"
#include "foundation/PoolsMgr.h"
#include "foundation/SoundManager.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/Audio.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIPackage.h"
#include "services/SDKUtils.h"

namespace {

// True both for an instance never made and for one destroyed along with its parent.
bool Gone(const render::EffectHandle& h) {
    return !h || h->destroyed();
}

template <class T>
std::unique_ptr<IPool> Make() {
    return std::unique_ptr<IPool>(new T());
}

}  // namespace

void AutoReturnEffect::Play(const std::string& resource, ui::GObject* parent, ui::Vec2 pos,
                            ui::Vec2 scale, float seconds) {
    // Reduced motion shows no particles; the effect still goes back to its pool on time.
    const bool still = access_options::ReducedMotion();
    // An instance under another parent is replaced, not moved, so reuse depends on callers passing
    // the same parent. Reduced motion skips creation altogether.
    if (!still && (Gone(go_) || go_->parent() != parent)) {
        go_ = render::Effects::Instantiate(resource, parent);
        if (go_) {
            ++instantiations_;
        }
    }
    if (go_ && !still) {
        go_->SetPosition(pos.x, pos.y);
        go_->SetScale(scale.x, scale.y);
        go_->active(true);
        go_->Play();
    }
    // The return does not wait for the particles: they finish by themselves while the object
    // idles in its pool.
    // A later play of the same object outlives this return: only the latest play returns it.
    const int play = ++plays_;
    // The booked call is never cancelled, so it tests this pointer before touching any member.
    // With a delay of 1 s and plays at 0 s and 0.5 s, the call at 1 s carries 1 while plays_ is 2
    // and does nothing; the one at 1.5 s returns the object.
    std::weak_ptr<int> alive = alive_;
    ui::GRoot::inst().timers().CallLaterUnbound(seconds, [this, alive, play] {
        if (!alive.expired() && play == plays_ && !_Reseted()) {
            PoolsMgr::Reset(this);
        }
    });
}

std::string FlyEffect::ResourceFor(int versionNum) {
    return versionNum > 23 ? "Effect/flareStar" : "Effect/Min_flareStar";
}

void FlyEffect::SetValue(ui::Vec2 pos, ui::GObject* _root, int x, int y) {
    Play(ResourceFor(SDKUtils::inst()._VersionNum), _root, pos,
         {static_cast<float>(x), static_cast<float>(y)}, 1.0f);
}

void Lipao::SetValue(ui::Vec2 pos, int x, int y) {
    Play("Effect/firework", nullptr, pos, {static_cast<float>(x), static_cast<float>(y)}, 5.0f);
}

void BoxBom::SetValue(ui::Vec2 pos, float _scale) {
    Play("Effect/BoxBom", nullptr, pos, {_scale, _scale}, 1.0f);
}

void Bom::SetValue(ui::Vec2 pos, float _scale) {
    Play("Effect/Bom", nullptr, pos, {_scale, _scale}, 1.0f);
}

// Returns itself even under reduced motion, when no instance may exist, so the caller still has an
// object to give back.
Firework* Firework::SetValue() {
    if (access_options::ReducedMotion()) {
        return this;
    }
    if (Gone(com_)) {
        com_ = render::Effects::Instantiate("effect/fire_work", nullptr);
    }
    if (com_) {
        // The centre of the design area, moved 20 right and 64 up, as y points down.
        com_->SetPosition(ui::GRoot::kDesignWidth * 0.5f + 20,
                          ui::GRoot::kDesignHeight * 0.5f - 64);
        com_->active(true);
        com_->Play();
    }
    return this;
}

// Parks the instance far outside the design area but keeps it for the next SetValue.
void Firework::Reset() {
    if (com_) {
        com_->Stop(true);
        com_->SetPosition(5000, 5000);
        com_->active(false);
    }
}

// The root matters only when an instance has to be made; an existing one is just moved and
// rescaled.
void DragEffect::SetValue(ui::GObject* root, ui::Vec2 pos, float _scale) {
    if (access_options::ReducedMotion()) {
        if (!Gone(go_)) {
            go_->active(false);
        }
        return;
    }
    if (Gone(go_)) {
        go_ = render::Effects::Instantiate("Effect/flareStar", root);
    }
    if (go_) {
        go_->SetPosition(pos.x, pos.y);
        go_->SetScale(_scale);
        go_->active(true);
    }
    // Cleared after the move, so the trail does not streak from the old position to the new one.
    ClearTrail(true);
    Sys(true);
}

void DragEffect::Replay() {
    ClearTrail(true);
    Sys(true);
}

// Wipes the trail, then b decides whether it goes on emitting. Effects without a trail are left
// alone.
void DragEffect::ClearTrail(bool b) {
    if (go_ && go_->HasTrail()) {
        go_->ClearTrail();
        go_->TrailEmitting(b);
    }
}

void DragEffect::Sys(bool b) {
    if (!go_) {
        return;
    }
    if (b) {
        go_->Play();
    } else {
        go_->Stop(false);
    }
}

void DragEffect::Reset() {
    ClearTrail(false);
    Sys(false);
}

Star::Star() {
    Make();
}

// False also when making fails, so true means a new component that still has to be put on a layer.
// The trail kept in eff is set up again at its centre.
bool Star::Ensure() {
    if (com_ != nullptr) {
        return false;
    }
    Make();
    if (com_ != nullptr && eff != nullptr) {
        eff->SetValue(com_, {com_->width() * 0.5f, com_->height() * 0.5f}, 4);
    }
    return com_ != nullptr;
}

void Star::Make() {
    own_ = ui::UIPackage::CreateObject("Game", "star");
    if (own_ != nullptr) {
        com_ = own_->asCom();
        if (com_ != nullptr) {
            _Show = com_->GetTransition("show");
            std::weak_ptr<int> life = life_;
            // The layer may dispose of the component before or after the star dies. The callback
            // drops both raw pointers in the first case and, through life, does nothing in the
            // second.
            com_->OnDisposed([this, life] {
                if (!life.expired()) {
                    com_ = nullptr;
                    _Show = nullptr;
                }
            });
        }
    }
}

Star::~Star() = default;

// Only ownership leaves: com_ stays usable, and a second call gives null until Make has run again.
std::unique_ptr<ui::GObject> Star::TakeCom() {
    return std::move(own_);
}

void Star::SetValue() {
    if (com_ == nullptr) {
        return;
    }
    // Borrowed once and kept, so later calls change nothing; if the pool gave null, the next call
    // tries again.
    if (eff == nullptr) {
        eff = static_cast<DragEffect*>(PoolsMgr::Get(PoolType::DragEffect));
        if (eff != nullptr) {
            eff->SetValue(com_, {com_->width() * 0.5f, com_->height() * 0.5f}, 4);
        }
    }
}

void Star::Show() {
    if (_Show != nullptr) {
        _Show->still(access_options::ReducedMotion());
        _Show->Play();
    }
}

// The trail is silenced but not handed back to its own pool, so it is ready when this star is
// reused.
void Star::Reset() {
    if (com_ != nullptr) {
        com_->SetXY(50000, 50000);
        com_->rotation(0);
    }
    if (eff != nullptr) {
        eff->Reset();
    }
}

StarCollent* StarCollent::inst = nullptr;

void StarCollent::Start() {
    if (_Source == nullptr) {
        _Source = SoundManager::PlayStarCollent("星星收获");
    }
}

void StarCollent::OnDestroy() {
    // A newer instance may have taken over inst in Awake and must not be cleared by the older one.
    if (inst == this) {
        inst = nullptr;
    }
}

void StarCollent::Play() {
    // With three plays owed, a fourth request is dropped.
    if (count_ <= 2) {
        ++count_;
    }
}

void StarCollent::Update() {
    if (count_ <= 0) {
        return;
    }
    // Each sound waits for the one before to end, frame by frame.
    Tesk::Time::TimeMgr::WakeInMs(0);
    if (_Source != nullptr && _Source->IsPlaying()) {
        return;
    }
    if (MyData::_Sound == 1 && _Source != nullptr) {
        _Source->Play();
        ++plays_;
    }
    // Counted down even when sound is off, so no backlog plays once it is turned on.
    --count_;
}

void LipaoPort::SetValue(float x, float y, int scaleX, int scaleY) {
    // The logic names the point with y pointing up (100 above the window's origin is
    // 100 - WndY); the root's y points down, so the same point is at -y.
    if (auto* lipao = static_cast<Lipao*>(PoolsMgr::Get(PoolType::Lipao))) {
        // A point 300 below the origin arrives as y = -300 and is placed at 300.
        lipao->SetValue({x, -y}, scaleX, scaleY);
    }
}

void RegisterBoardEffects() {
    PoolsGeneral::Register(PoolType::FlyEffect, &Make<FlyEffect>);
    PoolsGeneral::Register(PoolType::Firework, &Make<Firework>);
    PoolsGeneral::Register(PoolType::Lipao, &Make<Lipao>);
    PoolsGeneral::Register(PoolType::BoxBom, &Make<BoxBom>);
    PoolsGeneral::Register(PoolType::Bom, &Make<Bom>);
    PoolsGeneral::Register(PoolType::DragEffect, &Make<DragEffect>);
    PoolsGeneral::Register(PoolType::Star, &Make<Star>);
}
