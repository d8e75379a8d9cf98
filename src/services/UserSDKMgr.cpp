/*
 * Gives the game one access point to its games service. Create builds the manager, whose
 * constructor publishes itself in inst_ and adds the service to the scene; the static calls then
 * go through SDK(), which falls back to a do-nothing service.
 */
#include "services/UserSDKMgr.h"

#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StaticReset.h"
#include "services/GoogleSDK.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values, &UserSDKMgr::Reset);

// Answers as the base does, for calls made before the manager exists.
class NoService : public UserSDK {};

}  // namespace

UserSDKMgr::UserSDKMgr(engine::FrameLoop& loop) {
    inst_ = this;
    engine::SceneObject& object = loop.CreateObject("GoogleSDK");
    _UserSDK = object.AddComponent<GoogleSDK>();
}

UserSDKMgr::~UserSDKMgr() {
    // A manager that has been superseded must not clear the pointer to its successor.
    if (inst_ == this) {
        inst_ = nullptr;
    }
}

UserSDKMgr& UserSDKMgr::Create(engine::FrameLoop& loop) {
    owned_.reset();
    owned_ = std::make_unique<UserSDKMgr>(loop);
    return *owned_;
}

void UserSDKMgr::Reset() {
    owned_.reset();
    // Also covers a manager constructed directly rather than through Create, which owned_ does not
    // hold.
    inst_ = nullptr;
}

UserSDK& UserSDKMgr::SDK() {
    if (inst_ != nullptr && inst_->_UserSDK != nullptr) {
        return *inst_->_UserSDK;
    }
    static NoService none;
    return none;
}

void UserSDKMgr::SetAchievement(const std::string& title, float progress) {
    SDK().SetAchievement(title, progress);
}

void UserSDKMgr::SetAchievementStep(const std::string& title, int step) {
    SDK().SetAchievementStep(title, step);
}
