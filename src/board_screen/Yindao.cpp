/*
 * Moves one shared finger over the interface root to act out a tap. OnTouch finds or creates the
 * finger, brings it on top and either places it at once or runs a chain of tweens that ends in the
 * callback; Stop runs that chain to its end and parks the finger. The root owns the finger, so the
 * pointer kept here is paired with a weak token that tells when it has gone.
 */
#include "board_screen/Yindao.h"

#include <utility>

#include "platform/engine/StaticReset.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/UIPackage.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Windows, &Yindao::Reset);

}  // namespace

bool Yindao::_Touching = false;
ui::GComponent* Yindao::finger_ = nullptr;
std::weak_ptr<void> Yindao::fingerLife_;

ui::GComponent* Yindao::_Yindao() {
    // The token is tested before isDisposed, because a finger that is already destroyed must not
    // be dereferenced.
    if (finger_ == nullptr || fingerLife_.expired() || finger_->isDisposed()) {
        finger_ = nullptr;
        return nullptr;
    }
    return finger_;
}

void Yindao::Reset() {
    finger_ = nullptr;
    fingerLife_.reset();
    _Touching = false;
}

void Yindao::OnTouch(ui::Vec2 start, const std::function<void()>& callback, bool JustOnlyUse) {
    ui::GRoot& root = ui::GRoot::inst();
    ui::GComponent* finger = _Yindao();
    if (finger == nullptr) {
        auto made = ui::UIPackage::CreateObjectAs<ui::GComponent>("Game", "Guide");
        if (!made) {
            return;
        }
        made->name("Guide");
        made->touchable(false);
        made->SetXY(kParked, kParked);
        finger = static_cast<ui::GComponent*>(root.AddChild(std::move(made)));
        finger_ = finger;
        fingerLife_ = finger->token();
    }
    root.SetChildIndex(finger, root.numChildren() - 1);
    if (JustOnlyUse) {
        _Touching = true;
    }
    finger->TweenScale({1.15f, 1.15f}, 0.1f);
    // A parked finger has x = -5000 and skips the animation: it jumps to start and the callback
    // runs before OnTouch returns.
    if (finger->x() >= 1) {
        const float back = JustOnlyUse ? 1.0f : 0.6f;
        finger->TweenMove(start, 0.3f).OnComplete([finger, back, JustOnlyUse, callback] {
            finger->TweenScale({1, 1}, back).OnComplete([finger, JustOnlyUse, callback] {
                // Bound to the finger, so that Stop completes the wait with the rest.
                ui::GTween::DelayedCall(0.2f).SetTarget(finger).OnComplete([JustOnlyUse, callback] {
                    if (JustOnlyUse) {
                        _Touching = false;
                    }
                    if (callback) {
                        callback();
                    }
                });
            });
        });
        return;
    }
    finger->SetXY(start.x, start.y);
    if (JustOnlyUse) {
        _Touching = false;
    }
    if (callback) {
        callback();
    }
}

void Yindao::Stop() {
    ui::GComponent* finger = _Yindao();
    if (finger == nullptr) {
        return;
    }
    // Completing a step starts the next one; each round completes what the last one started.
    for (int round = 0; round < 8 && ui::GTween::IsTweening(finger); ++round) {
        // One tap needs up to three rounds: move, scale, delay. A callback that starts another tap
        // adds more, and the limit of 8 ends such a cycle.
        ui::GTween::Kill(finger, true);
    }
    finger->SetScale(1, 1);
    finger->SetXY(kParked, kParked);
}
