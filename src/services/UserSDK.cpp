#include "services/UserSDK.h"

// The base service does nothing with what it is given; a real one keeps the callbacks, which is
// why they are taken by value.
// NOLINTBEGIN(performance-unnecessary-value-param)

bool UserSDK::Login_Zhudong(Action /*action*/) {
    return true;
}

bool UserSDK::Login_JinMo(Action /*action*/) {
    return true;
}

void UserSDK::SetAchievement(const std::string& title, float progress) {
    (void)title;
    (void)progress;
}

void UserSDK::SetAchievementStep(const std::string& title, int step) {
    (void)title;
    (void)step;
}

void UserSDK::ReportScore(long long num, const std::string& title) {
    (void)num;
    (void)title;
}

void UserSDK::LoadScores(const std::string& /*id*/, std::function<void(bool)> /*callback*/) {}

void UserSDK::LoadMore(const std::string& /*token*/, int /*rowCount*/,
                       std::function<void(bool)> /*callback*/) {}
// NOLINTEND(performance-unnecessary-value-param)
