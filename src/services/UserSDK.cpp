#include "services/UserSDK.h"

bool UserSDK::Login_Zhudong(Action action) {
    (void)action;
    return true;
}

bool UserSDK::Login_JinMo(Action action) {
    (void)action;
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

void UserSDK::LoadScores(const std::string& id, std::function<void(bool)> callback) {
    (void)id;
    (void)callback;
}

void UserSDK::LoadMore(const std::string& token, int rowCount, std::function<void(bool)> callback) {
    (void)token;
    (void)rowCount;
    (void)callback;
}
