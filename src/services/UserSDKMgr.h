#pragma once

#include <memory>
#include <string>

namespace engine {
class FrameLoop;
}

class UserSDK;

// Holds the games service in use: built once at the start, it puts a GoogleSDK on a scene object
// of its own.
class UserSDKMgr {
  public:
    explicit UserSDKMgr(engine::FrameLoop& loop);
    ~UserSDKMgr();
    UserSDKMgr(const UserSDKMgr&) = delete;
    UserSDKMgr& operator=(const UserSDKMgr&) = delete;

    // Builds the manager for this run (replacing one before); Reset forgets it.
    static UserSDKMgr& Create(engine::FrameLoop& loop);
    static void Reset();

    static UserSDKMgr* inst() { return inst_; }
    // The implementation in use; the trivial base when no manager exists.
    static UserSDK& SDK();

    static void SetAchievement(const std::string& title, float progress);
    static void SetAchievementStep(const std::string& title, int step);

    UserSDK* _UserSDK = nullptr;

  private:
    static inline UserSDKMgr* inst_ = nullptr;
    static inline std::unique_ptr<UserSDKMgr> owned_;
};
