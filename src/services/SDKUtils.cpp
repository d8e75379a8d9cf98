/*
 * Owns the choice of which bridge the game talks to. Awake installs the real one and starts the
 * notch wait, Update ends that wait, and inst() serves a lazily made fallback whenever no real
 * bridge is set.
 */
#include "services/SDKUtils.h"

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "services/AndroidUtils.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values, &SDKUtils::Reset);

}  // namespace

void SDKUtils::Awake() {
    engine::SceneObject* main = Loop().FindRequired("main");
    if (main == nullptr) {
        return;
    }
    _inst = main->AddComponent<AndroidUtils>(side_);
    // Destroys the fallback, so a reference taken from inst() earlier must not be kept past this
    // point.
    fallback_.reset();
    inst().Fit();
    wokeAtUs_ = Loop().timeMicroseconds();
}

void SDKUtils::Start() {
    inst().GetOSVersion();
}

void SDKUtils::Update() {
    // The notch answer usually comes first; then this finds the screen built and does nothing.
    if (_inst != nullptr && !_inst->isInitScreen &&
        Loop().timeMicroseconds() - wokeAtUs_ >= kScreenWaitUs) {
        _inst->InitScreen(0);
    }
}

ISDKUtils& SDKUtils::inst() {
    if (_inst != nullptr) {
        return *_inst;
    }
    if (!fallback_) {
        fallback_ = std::make_unique<AndroidUtils>(nullptr);
    }
    return *fallback_;
}

void SDKUtils::Reset() {
    _inst = nullptr;
    fallback_.reset();
}

void SDKUtils::Forget(const ISDKUtils* bridge) {
    // The comparison keeps the current bridge when a different one goes.
    if (_inst == bridge) {
        _inst = nullptr;
    }
}
