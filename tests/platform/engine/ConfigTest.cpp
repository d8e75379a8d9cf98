/*
 * Checks how settings are layered: a defaults file, then an optional user file, then key=value
 * overrides, with later layers winning. Config is static, so a test loads it, reads it through the
 * typed getters and resets it, while a LogCapture counts the reported errors. A faulty user file
 * or override costs one error and leaves the earlier value standing, whereas missing defaults make
 * Load fail. The last test applies the same loader to the configuration shipped with the game.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>

#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "support/TempDir.h"

using engine::Config;
using engine::LogCapture;
using engine::LogType;

namespace {

class ConfigTest : public ::testing::Test {
  protected:
    // The defaults hold one value of each kind the tests read: string, whole number, fraction,
    // list and flag.
    ConfigTest() {
        std::ofstream(dir.File("defaults.json")) << R"({
            "support.email": "help@example.org", "native.notch_height": 0,
            "ads.latency": 0.5, "ads.video1": ["a/1"], "games.signed_in": true })";
    }
    // Config outlives the fixture, so values loaded here would otherwise show up in the next test.
    ~ConfigTest() override { Config::Reset(); }

    std::string Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the path is returned.
        std::ofstream(dir.File(name)) << text;
        return dir.File(name);
    }

    testsupport::TempDir dir{"config"};
};

}  // namespace

TEST_F(ConfigTest, TheUserFileAndTheCommandLineOverrideTheDefaultsInThatOrder) {
    const auto user = Write("user.json", R"({"support.email": "me@example.org",
                                              "native.notch_height": 30})");
    LogCapture log;
    // The notch height is 0 in the defaults, 30 in the user file and 88 here, so it must read 88.
    // The address is absent from the overrides and keeps the user file's value.
    ASSERT_TRUE(Config::Load(dir.File("defaults.json"), user,
                             {"native.notch_height=88", "ads.video1=b/2,c/3", "ads.latency=2",
                              "games.signed_in=false"}));
    EXPECT_EQ(Config::String("support.email"), "me@example.org");
    EXPECT_EQ(Config::Integer("native.notch_height"), 88);
    // The override's text is split at the comma into two entries, which replace the default list
    // instead of adding to it.
    EXPECT_EQ(Config::StringList("ads.video1"), (std::vector<std::string>{"b/2", "c/3"}));
    EXPECT_DOUBLE_EQ(Config::Number("ads.latency"), 2.0);
    EXPECT_FALSE(Config::Flag("games.signed_in"));
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(ConfigTest, EachFaultIsOneErrorAndTheValueBeforeItStands) {
    struct Case {
        const char* what;
        std::string userFile;
        std::vector<std::string> overrides;
    };
    // The files are written while this array is built, each under its own name so that none
    // replaces another. 18446744073709551615 is the largest unsigned 64-bit value,
    // -9223372036854775809 lies one below the signed 64-bit minimum, and 2 << 20 makes a string of
    // 2097152 characters.
    const Case cases[] = {
        {"a user file that is not JSON", Write("bad.json", "{\"support.email\": "), {}},
        {"a user file that is a list", Write("list.json", "[1, 2]"), {}},
        {"an unknown key", Write("unknown.json", R"({"support.mail": "x@y.z"})"), {}},
        {"a value of the wrong kind", Write("kind.json", R"({"native.notch_height": "88"})"), {}},
        {"an override without =", "", {"native.notch_height"}},
        {"an override of an unknown key", "", {"nosuch=1"}},
        {"an override that is not a whole number", "", {"native.notch_height=88px"}},
        {"an override that is not true or false", "", {"games.signed_in=yes"}},
        {"a user file that is a folder", dir.File(""), {}},
        {"a whole number past the range",
         Write("range.json", R"({"native.notch_height": 18446744073709551615})"),
         {}},
        {"a whole number past the negative range",
         Write("negative.json", R"({"native.notch_height": -9223372036854775809})"),
         {}},
        {"an override past the range", "", {"native.notch_height=18446744073709551615"}},
        {"a user file larger than a settings file",
         Write("huge.json",
               R"({"support.email": ")" + std::string(2 << 20, 'a') + R"(@example.org"})"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew in each round, so the count of one belongs to this case alone.
        LogCapture log;
        // Load still succeeds: a fault in the user's input does not stop the start.
        ASSERT_TRUE(Config::Load(dir.File("defaults.json"), c.userFile, c.overrides));
        EXPECT_EQ(log.Count(LogType::Error), 1);
        // The word "range" in the description selects this check, so rewording one of those three
        // cases would silently skip it.
        if (std::string(c.what).find("range") != std::string::npos) {
            EXPECT_TRUE(log.Contains("\"native.notch_height\"")) << "the error names the key";
        }
        EXPECT_EQ(Config::String("support.email"), "help@example.org");
        EXPECT_EQ(Config::Integer("native.notch_height"), 0);
        EXPECT_TRUE(Config::Flag("games.signed_in"));
    }
}

// A pipe where the user file belongs is refused at once; the start never waits for a writer.
TEST_F(ConfigTest, AUserFileThatIsAPipeIsRefusedWithoutWaiting) {
    const std::string fifo = dir.File("config.json");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    LogCapture log;
    // Loads on a second thread so that this one can notice a hang and end it.
    auto load = std::async(std::launch::async,
                           [&] { return Config::Load(dir.File("defaults.json"), fifo, {}); });
    if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the start waits on the pipe";
        // Lets the blocked reader see the end of the pipe, so the test ends.
        close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    }
    EXPECT_TRUE(load.get());
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("is not a regular file"));
    EXPECT_EQ(Config::String("support.email"), "help@example.org");
}

TEST_F(ConfigTest, AMissingUserFileIsNoFaultButMissingDefaultsAre) {
    LogCapture log;
    EXPECT_TRUE(Config::Load(dir.File("defaults.json"), dir.File("none.json"), {}));
    EXPECT_EQ(log.Count(LogType::Error), 0);
    // A failed load also drops what the previous one had set: the address was available a moment
    // ago and is now gone.
    EXPECT_FALSE(Config::Load(dir.File("none.json"), "", {}));
    EXPECT_FALSE(Config::Has("support.email"));
    // Reading an absent key gives an empty string.
    EXPECT_EQ(Config::String("support.email"), "");
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST(ShippedConfig, DeclaresEveryValueTheGameReads) {
    LogCapture log;
    ASSERT_TRUE(Config::Load(std::string(PELMORA_SOURCE_ASSETS) + "/config/pelmora.json", "", {}));
    for (const char* key : {"support.email", "privacy.url", "store.url", "log.server",
                            "ads.publisher", "games.leaderboard", "analytics.app_key",
                            "analytics.channel", "native.country", "native.consent"}) {
        // Looks at the raw value because Config::String gives an empty string for an absent key
        // too, which would pass for a key declared empty.
        EXPECT_TRUE(Config::values().at(key).is_string()) << key;
    }
    // The log server stays empty until someone configures one: no upload by default.
    EXPECT_EQ(Config::String("log.server"), "");
    for (const char* key : {"ads.banner_top", "ads.banner_bottom", "ads.banner_big", "ads.video1",
                            "ads.video2", "ads.interstitial"}) {
        for (const auto& id : Config::StringList(key)) {
            // rfind with position 0 can match at the very start only, so this is a prefix test. An
            // empty list skips the loop and passes.
            EXPECT_EQ(id.rfind(Config::String("ads.publisher") + "/", 0), 0u) << key;
            // Counts the characters after the slash: "pub/1234567890" has 14, with the slash at
            // index 3, which leaves 10.
            EXPECT_EQ(id.size() - id.find('/') - 1, 10u) << key;
        }
    }
    EXPECT_TRUE(Config::StringList("ads.banner_top").empty());
    EXPECT_EQ(Config::String("games.leaderboard").size(), 18u);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    // This test has no fixture to reset Config for it.
    Config::Reset();
}
