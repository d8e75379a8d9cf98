#pragma once

#include <string>

#include "services/UserSDK.h"

// The games service proper, on the local service of this machine (platform/sdk/GamesService):
// sign-in with one request at a time, the level leaderboard and the achievements, and the
// service's own screens. Two seconds after it starts it tries a silent sign-in.
class GoogleSDK : public UserSDK {
  public:
    static constexpr float kFirstSignIn = 2;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool Login_Zhudong(Action action) override;
    bool Login_JinMo(Action action) override;
    bool SignOut() override;
    bool Status() override;
    void SetAchievement(const std::string& title, float progress) override;
    void SetAchievementStep(const std::string& title, int step) override;
    void ReportScore(long long num, const std::string& title) override;
    void LoadScores(const std::string& id, std::function<void(bool)> callback) override;
    void LoadMore(const std::string& token, int rowCount,
                  std::function<void(bool)> callback) override;
    void ShowingAchievements() override;
    void ShowingLeaderboard() override;
    std::string GetName() override;
    std::string GetID() override;

    bool mWaitingForAuth = false;

  private:
    bool Login(bool interactive, Action action);
    float firstSignIn_ = kFirstSignIn;
};
