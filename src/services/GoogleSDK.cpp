/*
 * Connects the game's user interface for accounts to the local games service. Awake opens the
 * service, and Update counts down to the silent sign-in and moves the service on. Both kinds of
 * sign-in go through Login, which lets one request run at a time. Scores and achievements are
 * passed on only while Status reports a signed-in player; otherwise they are dropped, not queued.
 */
#include "services/GoogleSDK.h"

#include "platform/engine/Config.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/sdk/GamesScreens.h"
#include "platform/sdk/GamesService.h"
#include "services/UserSDKMgr.h"

void GoogleSDK::Awake() {
    // A service that is already open is left as it is.
    if (!sdk::GamesService::IsOpen()) {
        sdk::GamesService::Open({});
    }
}

void GoogleSDK::OnDestroy() {
    // The manager's pointer is cleared only if it is this object, so a replacement set meanwhile
    // survives.
    if (UserSDKMgr* mgr = UserSDKMgr::inst(); mgr != nullptr && mgr->_UserSDK == this) {
        mgr->_UserSDK = nullptr;
    }
}

void GoogleSDK::Update() {
    const double dt = Loop().deltaTime();
    // Fires once: with frames of 0.5 s the value goes 1.5, 1, 0.5, 0, the fourth frame signs in,
    // and from then on this test fails.
    if (firstSignIn_ > 0) {
        firstSignIn_ -= static_cast<float>(dt);
        if (firstSignIn_ <= 0) {
            Login_JinMo(nullptr);
        }
    }
    sdk::GamesService::Advance(dt);
}

bool GoogleSDK::Login(bool interactive, Action action) {
    // An already signed-in player is answered at once, inside this call.
    if (Status()) {
        if (action) {
            action(true);
        }
        return true;
    }
    // True here means that a request is under way, not that the player is signed in; the outcome
    // reaches only the action of the request that is running.
    if (mWaitingForAuth) {
        return true;
    }
    mWaitingForAuth = true;
    // The service answers on a later frame; the component lives for the whole run.
    sdk::GamesService::Authenticate(interactive, [this, action = std::move(action)](bool ok) {
        // Cleared before action runs, so that action can itself start a new sign-in after a
        // failure.
        mWaitingForAuth = false;
        if (!ok) {
            engine::Log::Warning("GoogleSDK: sign-in to the games service failed");
        }
        if (action) {
            // The service's pop-ups stand at the top from here on, clear of the bottom banner.
            if (ok) {
                sdk::GamesService::SetGravityForPopups(sdk::GamesService::kGravityTop);
            }
            action(ok);
        }
    });
    return true;
}

bool GoogleSDK::Login_Zhudong(Action action) {
    return Login(true, std::move(action));
}

bool GoogleSDK::Login_JinMo(Action action) {
    return Login(false, std::move(action));
}

bool GoogleSDK::SignOut() {
    if (Status()) {
        sdk::GamesService::SignOut();
    }
    return true;
}

bool GoogleSDK::Status() {
    return sdk::GamesService::Authenticated();
}

void GoogleSDK::SetAchievement(const std::string& title, float progress) {
    if (Status()) {
        sdk::GamesService::ReportProgress(title, progress);
    }
}

void GoogleSDK::SetAchievementStep(const std::string& title, int step) {
    if (Status()) {
        sdk::GamesService::IncrementSteps(title, step);
    }
}

void GoogleSDK::ReportScore(long long num, const std::string& title) {
    if (Status()) {
        sdk::GamesService::ReportScore(title, num);
    }
}

void GoogleSDK::LoadScores(const std::string& id, std::function<void(bool)> callback) {
    // The service is not asked while signed out. An empty board gives false as well, so false does
    // not by itself mean an error.
    const bool ok = Status() && !sdk::GamesService::LoadScores(id, 25).empty();
    if (callback) {
        callback(ok);
    }
}

void GoogleSDK::LoadMore(const std::string& token, int rowCount,
                         std::function<void(bool)> callback) {
    (void)token;
    (void)rowCount;
    // The local service answers every board in one page.
    if (callback) {
        callback(false);
    }
}

void GoogleSDK::ShowingAchievements() {
    sdk::GamesScreens::ShowAchievements();
}

void GoogleSDK::ShowingLeaderboard() {
    sdk::GamesScreens::ShowLeaderboard(engine::Config::String("games.leaderboard"));
}

std::string GoogleSDK::GetName() {
    return sdk::GamesService::PlayerName();
}

std::string GoogleSDK::GetID() {
    return sdk::GamesService::PlayerId();
}
