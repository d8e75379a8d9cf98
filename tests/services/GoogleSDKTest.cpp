/*
 * Drives the sign-in of the user SDK against a simulated games service and records the outcomes
 * its actions receive. A request stays open for the configured delay and is answered while frames
 * run; until then further requests are dropped, and once signed in a request is answered within
 * the call. The service and the SDK manager are global, so they are set up before each test and
 * reset after it. The SDK also signs in by itself at two seconds, which tests with longer runs
 * have to allow for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/sdk/GamesService.h"
#include "services/GoogleSDK.h"
#include "services/UserSDKMgr.h"

namespace {

using sdk::GamesService;

class GoogleSDKTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The service is reset, configured and opened before the manager creates the SDK, so the
        // SDK's first frame already meets a service in a known state.
        GamesService::Reset();
        Configure(GamesService::SignIn::Succeed);
        GamesService::Open({});
        UserSDKMgr::Create(loop);
        sdk = &UserSDKMgr::SDK();
        // Woken and started, before its first sign-in at 2 s.
        loop.Tick();
    }
    void TearDown() override {
        UserSDKMgr::Reset();
        GamesService::Reset();
        engine::Log::SetEcho(true);
    }
    static void Configure(GamesService::SignIn mode) {
        GamesService::Settings s;
        s.signIn = mode;
        // Half a second, so Run(1000) is long enough for one answer, while a check made right
        // after a request still finds it open.
        s.delaySeconds = 0.5;
        GamesService::Configure(s);
    }
    void Run(int ms) { loop.RunForMs(clock, ms, 16); }
    UserSDK::Action Record() {
        return [this](bool ok) { outcomes.push_back(ok); };
    }

    engine::ManualClock clock;
    engine::FrameLoop loop{clock};
    UserSDK* sdk = nullptr;
    std::vector<bool> outcomes;
};

TEST_F(GoogleSDKTest, SignInFailingThenSucceeding) {
    Configure(GamesService::SignIn::Fail);
    EXPECT_TRUE(sdk->Login_Zhudong(Record())) << "the answer never reports failure";
    Run(1000);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_FALSE(sdk->Status());
    // Reports while signed out are dropped, not queued.
    sdk->ReportScore(30, "board");

    Configure(GamesService::SignIn::Succeed);
    sdk->Login_Zhudong(Record());
    Run(1000);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(sdk->Status());
    EXPECT_EQ(GamesService::PlayerScore("board"), 0);
    sdk->ReportScore(30, "board");
    EXPECT_EQ(GamesService::PlayerScore("board"), 30);
    EXPECT_EQ(sdk->GetID(), "local:" + GamesService::UserName());
    EXPECT_FALSE(sdk->GetName().empty());
}

// A sign-in asked for with an action puts the service's pop-ups at the top once it succeeds;
// a failed one, and the silent one without an action, leave them where they were.
TEST_F(GoogleSDKTest, ASuccessfulSignInWithAnActionPutsThePopUpsAtTheTop) {
    struct Case {
        const char* what;
        GamesService::SignIn outcome;
        bool withAction;
        int gravity;
    };
    const Case cases[] = {
        {"succeeded", GamesService::SignIn::Succeed, true, GamesService::kGravityTop},
        {"failed", GamesService::SignIn::Fail, true, GamesService::kGravityBottom},
        {"silent, no action", GamesService::SignIn::Succeed, false, GamesService::kGravityBottom},
    };
    for (const Case& c : cases) {
        // Signed in from the case before, the SDK would answer at once without a new sign-in. The
        // gravity is put back too, or the first case's top setting would carry over.
        GamesService::SignOut();
        GamesService::SetGravityForPopups(GamesService::kGravityBottom);
        Configure(c.outcome);
        sdk->Login_Zhudong(c.withAction ? Record() : nullptr);
        Run(1000);
        EXPECT_EQ(GamesService::GravityForPopups(), c.gravity) << c.what;
    }
}

TEST_F(GoogleSDKTest, SignedInAnswersAtOnce) {
    sdk->Login_JinMo(nullptr);
    Run(1000);
    ASSERT_TRUE(sdk->Status());
    sdk->Login_Zhudong(Record());
    // No frames run after the request, so the outcome can only have been recorded inside the call.
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(GoogleSDKTest, ARequestWhileOneWaitsIsDropped) {
    // Two taps on the leaderboard button before the answer: only the first one's action runs.
    sdk->Login_Zhudong(Record());
    sdk->Login_Zhudong([](bool) { ADD_FAILURE() << "a dropped request never answers"; });
    Run(1000);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(GoogleSDKTest, TheSilentSignInAtTwoSecondsDropsTheOneThatOverlaps) {
    // In this mode the service gives no answer, so the sign-in started at 2 s is still open at 2.1
    // s and the next request overlaps it.
    Configure(GamesService::SignIn::Wait);
    Run(2100);
    EXPECT_TRUE(static_cast<GoogleSDK*>(sdk)->mWaitingForAuth);
    sdk->Login_JinMo([](bool) { ADD_FAILURE() << "dropped while the first waits"; });
    Run(5000);
    EXPECT_FALSE(sdk->Status());
}

TEST_F(GoogleSDKTest, WithoutAManagerEveryCallAnswersAsTheBase) {
    UserSDKMgr::Reset();
    UserSDK& base = UserSDKMgr::SDK();
    EXPECT_TRUE(base.Status());
    bool called = false;
    // The base returns true without running the action, so a caller must not take the return value
    // as a promise that the action will be called.
    EXPECT_TRUE(base.Login_Zhudong([&](bool) { called = true; }));
    EXPECT_FALSE(called);
    UserSDKMgr::SetAchievementStep("x", 1);
    EXPECT_EQ(base.GetName(), "");
}

}  // namespace
