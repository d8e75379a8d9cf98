/*
 * Checks which language the game settles on: a stored choice if it is a supported one, else the
 * device's language, else English. The tests set the device's language through an override and
 * imitate a restart by clearing what is held in memory while the store stays. A choice is looked
 * for in the store only after a flush. A last test, without the fixture, pins the order of the
 * font list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ProcessState.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "services/AppParam.h"
#include "services/SDKUtils.h"

namespace {

class LanguageChoice : public ::testing::Test {
  protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
    // A new process on the same store: nothing remembered in memory. (ResetProcessState would
    // also close the store, which here lives only in memory.)
    void Restart() {
        PlayerPrefsMgr::ResetStatics();
        SDKUtils::Reset();
    }
    // Shows in AppParam::Lge() only while no language is held in memory, so a second device
    // language in one test needs Restart() first.
    void Device(const std::string& language) {
        engine::Application::systemLanguageOverride(language);
    }
};

}  // namespace

TEST_F(LanguageChoice, DeviceLanguageIsUsedWhenSupportedAndNeverStored) {
    Device("Korean");
    EXPECT_EQ(AppParam::Lge(), "Korean");
    // Kept in memory: a change of device language in the running process does not switch it.
    Device("French");
    EXPECT_EQ(AppParam::Lge(), "Korean");
    // Without the flush, a device language wrongly queued for writing would go unnoticed by the
    // check below.
    PlayerPrefsMgr::Flush();
    EXPECT_FALSE(engine::PlatformStore::HasKey("lge"));

    Restart();
    Device("Dutch");
    EXPECT_EQ(AppParam::Lge(), "English");
    Restart();
    Device("Unknown");
    EXPECT_EQ(AppParam::Lge(), "English");
    Restart();
    Device("ChineseTraditional");
    EXPECT_EQ(AppParam::Lge(), "ChineseTraditional");
}

TEST_F(LanguageChoice, ChosenLanguageIsStoredAndSurvivesARestart) {
    Device("Korean");
    AppParam::Lge("French");
    EXPECT_EQ(AppParam::Lge(), "French");
    EXPECT_EQ(PlayerPrefsMgr::GetString("lge"), "French");
    PlayerPrefsMgr::Flush();
    EXPECT_EQ(engine::PlatformStore::GetString("lge"), "French");

    Restart();
    EXPECT_EQ(AppParam::Lge(), "French");
}

TEST_F(LanguageChoice, UnsupportedNamesNeverBecomeTheLanguage) {
    Device("Spanish");
    // Written straight into the store, past the check that AppParam::Lge applies to a new choice.
    engine::PlatformStore::SetString("lge", "Klingon");
    engine::LogCapture capture;
    EXPECT_EQ(AppParam::Lge(), "Spanish");
    EXPECT_EQ(capture.Count(engine::LogType::Error), 1);

    AppParam::Lge("German");
    EXPECT_EQ(AppParam::Lge(), "Spanish");
    // The count runs on from the first error: the refused choice adds one and leaves Spanish in
    // place.
    EXPECT_EQ(capture.Count(engine::LogType::Error), 2);
    AppParam::Lge("Arabic");
    EXPECT_EQ(AppParam::Lge(), "Arabic");
}

TEST(LanguageFonts, EnumerateInTheLanguageWindowsOrder) {
    const std::vector<std::string> expected = {
        "English", "ChineseSimplified", "ChineseTraditional", "Russian",
        "French",  "Spanish",           "Japanese",           "Arabic",
        "Korean",  "Portuguese"};
    std::vector<std::string> names;
    int index = 0;
    for (const auto& [name, i] : ISDKUtils::Fonts()) {
        names.push_back(name);
        // Each number must equal its place in the list, from 0 for English to 9 for Portuguese.
        EXPECT_EQ(i, index++) << name;
    }
    EXPECT_EQ(names, expected);
}
