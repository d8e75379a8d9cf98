#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"

// The games service as the game sees it: the base answers every operation trivially (a sign-in
// succeeds, reports go nowhere), so a build without a service plays on unchanged.
class UserSDK : public engine::Component {
  public:
    using Action = std::function<void(bool)>;

    // Sign in at the player's request; action (may be empty) receives the outcome.
    virtual bool Login_Zhudong(Action action);
    // Sign in silently, without any service screen.
    virtual bool Login_JinMo(Action action);
    virtual bool SignOut() { return true; }
    virtual bool Status() { return true; }
    virtual bool PopupGravity() { return true; }
    // progress: percent.
    virtual void SetAchievement(const std::string& title, float progress);
    virtual void SetAchievementStep(const std::string& title, int step);
    virtual void ReportScore(long long num, const std::string& title);
    virtual void LoadScores(const std::string& id, std::function<void(bool)> callback);
    virtual void LoadMore(const std::string& token, int rowCount,
                          std::function<void(bool)> callback);
    virtual void ShowingAchievements() {}
    virtual void ShowingLeaderboard() {}
    virtual std::string GetName() { return {}; }
    virtual std::string GetID() { return {}; }
};
