/*
 * Drives the desktop handlers for native calls through NativeSide::CallStatic. A call returns a
 * text only when it fails. Answers wait until DeliverPending hands them to the object "main",
 * where AnswerSink notes them. Opened links, clipboard text and notices land in RecordingHost
 * instead, and the tests read them there.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Clock.h"
#include "platform/engine/Config.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Messages.h"
#include "platform/engine/SceneObject.h"
#include "platform/native/DesktopNative.h"

using native::NativeSide;
using native::RecordingHost;
using native::Value;

namespace {

// Records every answer "main" receives, in order.
class AnswerSink : public engine::Component, public engine::MessageReceiver {
  public:
    // Each lambda copies the pointer m, because the loop variable is gone by the time a message
    // arrives; the literal it points to lives on. Name and argument are joined with a colon, so
    // GetFitHeight with "1|0|88" is stored as "GetFitHeight:1|0|88".
    AnswerSink() {
        for (const char* m :
             {"GetFitHeight", "ResultCountryCode", "SignInfo", "ResultOsVersion", "OkBack"}) {
            RegisterMessage(m, [this, m](const std::string& arg) {
                received.push_back(std::string(m) + ":" + arg);
            });
        }
    }
    std::vector<std::string> received;
};

class DesktopNativeTest : public ::testing::Test {
  protected:
    // The loop is built from the clock, so clock has to be declared before it.
    DesktopNativeTest() : loop(clock) {
        // The overrides on top of the JSON file fix the notch height and the country that the
        // answers are compared with.
        engine::Config::Load(std::string(PELMORA_SOURCE_ASSETS) + "/config/pelmora.json", "",
                             {"native.notch_height=88", "native.country=CA"});
        native::RegisterDesktopHandlers(side, host);
        sink = loop.CreateObject("main").AddComponent<AnswerSink>();
    }
    // Config is shared by the whole process, so without the reset these overrides would reach
    // later tests.
    ~DesktopNativeTest() override { engine::Config::Reset(); }

    engine::ManualClock clock;
    engine::FrameLoop loop;
    NativeSide side;
    RecordingHost host;
    // Borrowed: the component sits on an object created by loop, so the pointer is not deleted
    // here.
    AnswerSink* sink = nullptr;
};

}  // namespace

TEST_F(DesktopNativeTest, AnswersArriveOnALaterFrameAsMessagesToMain) {
    // A false result means that no error text came back, not that the call failed.
    EXPECT_FALSE(side.CallStatic(native::kNotchUtils, "GetHeight"));
    EXPECT_FALSE(side.CallStatic(native::kCommonUtils, "GetAndroidVersion"));
    EXPECT_FALSE(side.CallStatic(native::kCommonUtils, "GetCountryCode"));
    EXPECT_FALSE(side.CallStatic(native::kAdsUtils, "GetDeviceSign"));
    EXPECT_FALSE(side.CallStatic(native::kAdsUtils, "RequestConsentInfoUpdate",
                                 {Value("pub"), Value(true), Value("https://p.example")}));
    EXPECT_TRUE(sink->received.empty()) << "never inside the call";
    // Five calls were made and each has one answer, delivered in the order of the calls.
    EXPECT_EQ(side.DeliverPending(loop), 5);
    EXPECT_EQ(
        sink->received,
        (std::vector<std::string>{
            "GetFitHeight:1|0|88", "ResultOsVersion:34", "ResultCountryCode:CA",
            std::string("SignInfo:pelmora-linux-") + PELMORA_VERSION + "|pelmora-desktop|desktop",
            "OkBack:NON_PERSONALIZED"}));
}

TEST_F(DesktopNativeTest, ArgumentsAreDataAndFaultsGoBackToTheCaller) {
    // The text is full of shell syntax and must reach the clipboard byte for byte, with nothing
    // expanded.
    EXPECT_FALSE(side.CallStatic(native::kAdsUtils, "copyTextToClipboard",
                                 {Value("Share"), Value("$(rm -rf ~); `id` 'x'")}));
    EXPECT_EQ(host.clipboard, "$(rm -rf ~); `id` 'x'");
    EXPECT_FALSE(side.CallStatic(native::kAdsUtils, "JumpAppStore"));
    ASSERT_EQ(host.urls.size(), 1u);
    EXPECT_EQ(host.urls[0], "https://pelmora.example/store");

    // Three faults follow, each one step further in: an unknown class, an unknown method of a
    // known class, and a known method with an argument of the wrong type. The ASSERT before each
    // find guards the dereference of an empty result.
    const auto noClass = side.CallStatic("com.nowhere.Utils", "GetHeight");
    ASSERT_TRUE(noClass);
    EXPECT_NE(noClass->find("no native class com.nowhere.Utils"), std::string::npos);
    const auto noMethod = side.CallStatic(native::kAdsUtils, "Vibrate");
    ASSERT_TRUE(noMethod);
    EXPECT_NE(noMethod->find("no static method Vibrate"), std::string::npos);
    const auto badArgs = side.CallStatic(native::kAdsUtils, "copyTextToClipboard", {Value(true)});
    ASSERT_TRUE(badArgs);
    EXPECT_NE(badArgs->find("expects a text"), std::string::npos);
}

TEST_F(DesktopNativeTest, FeedbackMailIsAnEncodedMailtoLinkOrTheNoMailNotice) {
    const std::string body = "\n\n\n\n\n---\nPelmora\nÇa & ?=#";
    EXPECT_FALSE(side.CallStatic(native::kAdsUtils, "SendEmail",
                                 {Value("help+game@pelmora.example"), Value("Feedback: 5★"),
                                  Value(body), Value("No mail program")}));
    ASSERT_EQ(host.urls.size(), 1u);
    // The encoding works on UTF-8 bytes: a newline becomes %0A, the two bytes of Ç become %C3%87
    // and the three of ★ become %E2%98%85. A space is %20, not a plus, and the plus in the address
    // stays as it is.
    EXPECT_EQ(host.urls[0],
              "mailto:help+game@pelmora.example?subject=Feedback%3A%205%E2%98%85&body=%0A%0A%0A%"
              "0A%0A---%0APelmora%0A%C3%87a%20%26%20%3F%3D%23");

    // When the host cannot open the link, the fourth argument is shown as a notice and the call
    // still returns no error.
    host.failOpen = true;
    EXPECT_FALSE(side.CallStatic(
        native::kAdsUtils, "SendEmail",
        {Value("help@pelmora.example"), Value("t"), Value("b"), Value("No mail program")}));
    EXPECT_EQ(host.notices, (std::vector<std::string>{"No mail program"}));

    // An address that would smuggle its own query is refused.
    EXPECT_TRUE(side.CallStatic(native::kAdsUtils, "SendEmail",
                                {Value("a@b.c?bcc=x@y.z"), Value("t"), Value("b"), Value("e")}));
}

TEST(CountryFromLocale, ReadsTheRegionOfALocaleName) {
    // The region must be two letters right after the first underscore: pt_br is raised to BR and a
    // suffix from "." or "@" on is dropped. In zh_Hant_TW that place holds Hant, so the result is
    // empty.
    const std::pair<const char*, const char*> cases[] = {
        {"fr_CA.UTF-8", "CA"}, {"pt_br", "BR"},    {"de_DE@euro", "DE"}, {"C", ""}, {"en", ""},
        {"en_1", ""},          {"zh_Hant_TW", ""},
    };
    for (const auto& [locale, country] : cases) {
        EXPECT_EQ(native::CountryFromLocale(locale), country) << locale;
    }
}

TEST_F(DesktopNativeTest, TheConsentAnswerIsTheConfiguredOneOrNone) {
    // The key changes after the handlers were registered, so its value has to be read later than
    // that. An empty setting sends no message, though the call still succeeds.
    for (const auto& [consent, answers] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"PERSONALIZED", {"OkBack:PERSONALIZED"}},
             {"NON_PERSONALIZED", {"OkBack:NON_PERSONALIZED"}},
             {"LATER", {"OkBack:LATER"}},
             {"", {}}}) {
        SCOPED_TRACE(consent);
        sink->received.clear();
        ASSERT_TRUE(engine::Config::Override("native.consent=" + consent));
        EXPECT_FALSE(side.CallStatic(native::kAdsUtils, "RequestConsentInfoUpdate",
                                     {Value("pub"), Value(true), Value("https://p.example")}));
        side.DeliverPending(loop);
        EXPECT_EQ(sink->received, answers);
    }
}
