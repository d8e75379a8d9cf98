/*
 * Checks how answers from the native side reach SDKUtils and those who asked, and when the
 * interface gets built. Calls queue their answers, and the frame loop's input hook delivers them,
 * so a test must run a frame before it can see one. A notch answer sets AppParam::FitHeight and
 * sets off the screen-ready callback; without one a short wait does. Some tests also call the
 * answer methods directly, to pass late or damaged text.
 */
#include <gtest/gtest.h>

#include "platform/engine/Clock.h"
#include "platform/engine/Config.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/native/DesktopNative.h"
#include "services/AppParam.h"
#include "services/SDKUtils.h"
#include "support/RecordingTaskCounter.h"

namespace {

// The start scene's bridge on a manual clock, with the desktop's native side answering as it
// does in the game: on the frame after the call.
class NativeBridge : public ::testing::Test {
  protected:
    explicit NativeBridge(const std::vector<std::string>& config = {"native.notch_height=88"})
        : loop(clock) {
        engine::Config::Load(std::string(PELMORA_SOURCE_ASSETS) + "/config/pelmora.json", "",
                             config);
        AppParam::FitHeight = 0;
        loop.SetInputHook([this] { side.DeliverPending(loop); });
    }
    // This state is static and outlives the fixture: a notch height or bridge left behind would
    // leak into the next test.
    ~NativeBridge() override {
        SDKUtils::Reset();
        engine::Config::Reset();
        AppParam::FitHeight = 0;
    }

    // The handlers must be registered before the component is added, because adding it already
    // makes the notch call. The callback is still in time, as the answer waits for a frame.
    void StartScene() {
        native::RegisterDesktopHandlers(side, host);
        loop.CreateObject("main").AddComponent<SDKUtils>(&side);
        SDKUtils::inst().OnScreenReady([this] { builtWith.push_back(AppParam::FitHeight); });
    }
    // Runs 16 ms frames until `ms` of game time have passed.
    void RunMs(std::int64_t ms) { loop.RunForMs(clock, ms, 16); }

    // Declared before the loop, which is constructed on it.
    engine::ManualClock clock;
    engine::FrameLoop loop;
    native::NativeSide side;
    native::RecordingHost host;
    // One entry for each time the screen was built, holding the notch height at that moment; empty
    // means not built yet.
    std::vector<int> builtWith;
};

}  // namespace

TEST_F(NativeBridge, ANotchAnswerBeforeTheWaitBuildsTheScreenOnceWithIt) {
    StartScene();
    RunMs(32);
    EXPECT_EQ(builtWith, (std::vector<int>{88}));
    EXPECT_EQ(SDKUtils::inst()._VersionNum, 34) << "asked for when the bridge starts";
    // Runs past the fallback wait, so that neither the timer nor the late answer of 40 may build a
    // second time.
    RunMs(300);
    SDKUtils::inst().GetFitHeight("1|2|40");
    EXPECT_EQ(builtWith, (std::vector<int>{88})) << "the interface is built once";
}

TEST_F(NativeBridge, WithoutANotchAnswerTheScreenIsBuiltAfterATenthOfASecond) {
    engine::LogCapture log;
    // A native side without the notch class: the call fails and reports it.
    loop.CreateObject("main").AddComponent<SDKUtils>(&side);
    SDKUtils::inst().OnScreenReady([this] { builtWith.push_back(AppParam::FitHeight); });
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    // Six frames of 16 ms end at 96 ms, just short of the wait; the seventh reaches 112 ms and
    // builds with height 0.
    RunMs(96);
    EXPECT_TRUE(builtWith.empty());
    RunMs(16);
    EXPECT_EQ(builtWith, (std::vector<int>{0}));
}

TEST_F(NativeBridge, DamagedAnswersGiveSaneValues) {
    StartScene();
    struct Case {
        const char* answer;
        bool builds;
        int fit;
    };
    // The height is the third field. Without it nothing is built; text, a negative number or one
    // too big for an int counts as 0, and a fourth field is ignored.
    const Case notch[] = {
        {"1|2", false, 0},          {"1|2|x", true, 0},
        {"1|2|-5", true, 0},        {"1|2|99999999999", true, 0},
        {"1|2|88|extra", true, 88},
    };
    for (const Case& c : notch) {
        SCOPED_TRACE(c.answer);
        // Opens the once-only gate again; otherwise only the first case that builds could do so.
        SDKUtils::inst().isInitScreen = false;
        builtWith.clear();
        SDKUtils::inst().GetFitHeight(c.answer);
        EXPECT_EQ(builtWith, c.builds ? std::vector<int>{c.fit} : std::vector<int>{});
    }
    // The whole text must be a number: "29.1" gives 0, not 29.
    const std::pair<const char*, int> versions[] = {{"29", 29}, {"", 0}, {"29.1", 0}, {"x", 0}};
    for (const auto& [answer, version] : versions) {
        SDKUtils::inst().ResultOsVersion(answer);
        EXPECT_EQ(SDKUtils::inst()._VersionNum, version) << answer;
    }
}

TEST_F(NativeBridge, SignatureCountryAndSharingReachTheirCallers) {
    StartScene();
    RecordingTaskCounter tasks;
    std::string sign, country;
    EXPECT_TRUE(SDKUtils::inst().RequestSign([&](const std::string& s) { sign = s; }));
    EXPECT_TRUE(SDKUtils::inst().GetCountryCode([&](const std::string& s) { country = s; }));
    EXPECT_TRUE(SDKUtils::inst().Clipboard("Share", "Play Pelmora with me"));
    RunMs(16);
    EXPECT_EQ(sign.substr(sign.find('|')), "|pelmora-desktop|desktop");
    EXPECT_EQ(host.clipboard, "Play Pelmora with me");
    EXPECT_EQ(tasks.events,
              (std::vector<RecordingTaskCounter::Event>{{TaskType::SHARE_GAME_EVE_DAY, 1, false}}));
    // The second answer message of the signature request does the same as the first.
    SDKUtils::inst().AnalyticsSignInfo("other|k|c");
    // The callback stays registered after its first answer, so this one overwrites `sign`.
    EXPECT_EQ(sign, "other|k|c");
}

TEST(NativeBridgeFallback, WithoutTheStartSceneCallsFailAndSayWhy) {
    engine::LogCapture log;
    EXPECT_FALSE(SDKUtils::inst().JumpAppStore());
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    // No fixture cleans up here, so the bridge that inst() handed out is dropped by hand.
    SDKUtils::Reset();
}
