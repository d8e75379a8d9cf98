#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/AppParam.h"
#include "app/DeviceLanguage.h"
#include "app/SDKUtils.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"

namespace {

// Sets the locale variables for one test and puts the previous ones back.
class LocaleScope {
  public:
    explicit LocaleScope(const char* lcAll) {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
        if (lcAll != nullptr) {
            setenv("LC_ALL", lcAll, 1);
        }
    }
    ~LocaleScope() {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) {
                setenv(kNames[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }

  private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

class LanguageChoice : public ::testing::Test {
  protected:
    void SetUp() override { Restart(true); }
    void TearDown() override {
        SDKUtils::Reset();
        PlayerPrefsMgr::ResetStatics();
    }
    // A new process: nothing remembered; the store kept unless `wipe`.
    void Restart(bool wipe) {
        if (wipe) {
            engine::PlatformStore::OpenInMemory();
        }
        PlayerPrefsMgr::ResetStatics();
        SDKUtils::Reset();
    }
};

}  // namespace

TEST(DeviceLanguage, LocalesMapToPlatformLanguageNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"ko_KR.UTF-8", "Korean"},
        {"nl_NL.UTF-8", "Dutch"},
        {"pt_BR", "Portuguese"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh_SG.GB2312", "ChineseSimplified"},
        {"ar_EG.UTF-8", "Arabic"},
        {"en_US.UTF-8", "English"},
        {"de_DE@euro", "German"},
        {"C", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
    };
    for (const auto& [locale, name] : cases) {
        EXPECT_EQ(LanguageNameFromLocale(locale), name) << locale;
    }
    LocaleScope scope(nullptr);
    setenv("LANG", "fr_FR.UTF-8", 1);
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(DeviceLanguageName(), "Japanese");
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    EXPECT_EQ(DeviceLanguageName(), "Russian");
}

TEST_F(LanguageChoice, DeviceLanguageIsUsedWhenSupportedAndNeverStored) {
    {
        LocaleScope scope("ko_KR.UTF-8");
        EXPECT_EQ(AppParam::Lge(), "Korean");
        // Kept in memory: a change of locale in the running process does not switch it.
        setenv("LC_ALL", "fr_FR.UTF-8", 1);
        EXPECT_EQ(AppParam::Lge(), "Korean");
    }
    PlayerPrefsMgr::Flush();
    EXPECT_FALSE(engine::PlatformStore::HasKey("lge"));

    Restart(false);
    LocaleScope dutch("nl_NL.UTF-8");
    EXPECT_EQ(AppParam::Lge(), "English");
}

TEST_F(LanguageChoice, ChosenLanguageIsStoredAndSurvivesARestart) {
    LocaleScope scope("ko_KR.UTF-8");
    AppParam::Lge("French");
    EXPECT_EQ(AppParam::Lge(), "French");
    EXPECT_EQ(PlayerPrefsMgr::GetString("lge"), "French");
    PlayerPrefsMgr::Flush();
    EXPECT_EQ(engine::PlatformStore::GetString("lge"), "French");

    Restart(false);
    EXPECT_EQ(AppParam::Lge(), "French");
}

TEST_F(LanguageChoice, UnsupportedNamesNeverBecomeTheLanguage) {
    LocaleScope scope("es_ES.UTF-8");
    engine::PlatformStore::SetString("lge", "Klingon");
    engine::LogCapture capture;
    EXPECT_EQ(AppParam::Lge(), "Spanish");
    EXPECT_EQ(capture.Count(engine::LogType::Error), 1);

    AppParam::Lge("German");
    EXPECT_EQ(AppParam::Lge(), "Spanish");
    EXPECT_EQ(capture.Count(engine::LogType::Error), 2);
    AppParam::Lge("Arabic");
    EXPECT_EQ(AppParam::Lge(), "Arabic");
}
