/*
 * Checks where the data, config and state folders are placed for a given environment, and how a
 * folder from an earlier layout is taken over. The first test feeds made-up variables through
 * EnvOf, so the real environment plays no part. The others work on real files below a temporary
 * home: they lay out an old folder, call AdoptEarlierFolder, then look at the disk, the folder
 * paths and the captured log. That call may change the paths held in the object as well as the
 * files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/UserFolders.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::UserFolders;

// The lambda keeps its own copy of the map, so the pointers it hands out stay valid as long as the
// returned Env does, even when the map passed in was a temporary. A missing name gives nullptr
// while an empty value gives "", which keeps unset and empty apart.
UserFolders::Env EnvOf(const std::map<std::string, std::string>& vars) {
    return [vars](const char* name) -> const char* {
        const auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An ofstream does not create folders, so the parents are made first. The temporary stream closes
// at the end of its statement, so the text is in the file before the caller goes on.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(UserFolders, FollowTheXdgVariablesAndFallBackOnHome) {
    struct Case {
        std::map<std::string, std::string> env;
        UserFolders expected;
        const char* legacy;
    };
    // Expected folders are filled by position as data, config, state. In the second case /d, /c
    // and /s therefore land in that order, and the legacy folder follows the data variable, giving
    // /d/Pelmora.
    const Case cases[] = {
        {{{"HOME", "/h"}},
         {"/h/.local/share/pelmora", "/h/.config/pelmora", "/h/.local/state/pelmora"},
         "/h/.local/share/Pelmora"},
        {{{"HOME", "/h"},
          {"XDG_DATA_HOME", "/d"},
          {"XDG_CONFIG_HOME", "/c"},
          {"XDG_STATE_HOME", "/s"}},
         {"/d/pelmora", "/c/pelmora", "/s/pelmora"},
         "/d/Pelmora"},
        // Empty and relative values count as unset.
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", "rel/c"}},
         {"/h/.local/share/pelmora", "/h/.config/pelmora", "/h/.local/state/pelmora"},
         "/h/.local/share/Pelmora"},
        // No HOME: only what the variables name.
        {{{"XDG_STATE_HOME", "/s"}}, {"", "", "/s/pelmora"}, ""},
        {{{"HOME", "relative"}}, {"", "", ""}, ""},
    };
    for (const Case& c : cases) {
        const UserFolders f = UserFolders::FromEnvironment(EnvOf(c.env));
        SCOPED_TRACE(c.expected.data + " " + c.expected.state);
        EXPECT_EQ(f.data, c.expected.data);
        EXPECT_EQ(f.config, c.expected.config);
        EXPECT_EQ(f.state, c.expected.state);
        EXPECT_EQ(UserFolders::LegacyDataFolder(EnvOf(c.env)), c.legacy);
    }
}

class Adopt : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared, and both paths below are built from
    // home, so it has to stay first.
    testsupport::TempDir home{"xdg"};
    // Differs from the new data folder only in the case of one letter, so these tests need a file
    // system that tells the two apart.
    fs::path legacy = fs::path(home.path()) / ".local/share/Pelmora";
    UserFolders folders = UserFolders::FromEnvironment(EnvOf({{"HOME", home.path()}}));
};

TEST_F(Adopt, AnEarlierFolderMovesWholeAndItsSettingsGoToTheConfigFolder) {
    Write(legacy / "prefs.sqlite", "progress");
    Write(legacy / "config.json", "{\"store.url\":\"x\"}");
    const engine::LogCapture log;
    folders.AdoptEarlierFolder(legacy.string());
    EXPECT_FALSE(fs::exists(legacy));
    EXPECT_EQ(ReadAll(fs::path(folders.data) / "prefs.sqlite"), "progress");
    EXPECT_FALSE(fs::exists(fs::path(folders.data) / "config.json"));
    EXPECT_EQ(ReadAll(fs::path(folders.config) / "config.json"), "{\"store.url\":\"x\"}");
    // The state folder is made too, although the earlier folder held nothing for it.
    EXPECT_TRUE(fs::is_directory(folders.state));
    EXPECT_TRUE(log.Contains("moved the progress"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(Adopt, AnEmptyNewFolderGivesWayButOneInUseWinsAndTheOldIsKept) {
    fs::create_directories(folders.data);
    Write(legacy / "prefs.sqlite", "old");
    folders.AdoptEarlierFolder(legacy.string());
    EXPECT_EQ(ReadAll(fs::path(folders.data) / "prefs.sqlite"), "old");

    // The first adoption moved the old folder away, so this creates it anew, now facing a data
    // folder that already holds a file.
    Write(legacy / "prefs.sqlite", "older");
    const engine::LogCapture log;
    folders.AdoptEarlierFolder(legacy.string());
    EXPECT_EQ(ReadAll(fs::path(folders.data) / "prefs.sqlite"), "old");
    EXPECT_EQ(ReadAll(legacy / "prefs.sqlite"), "older") << "nothing is deleted";
    EXPECT_TRUE(log.Contains("left as it is"));
}

TEST_F(Adopt, SettingsAlreadyInTheConfigFolderAreNotReplaced) {
    Write(fs::path(folders.data) / "config.json", "old");
    Write(fs::path(folders.config) / "config.json", "new");
    // An empty path means there is no earlier folder to move, which leaves only the step that
    // concerns config.json.
    folders.AdoptEarlierFolder({});
    EXPECT_EQ(ReadAll(fs::path(folders.config) / "config.json"), "new");
    EXPECT_EQ(ReadAll(fs::path(folders.data) / "config.json"), "old");
}

// An earlier folder that is there but cannot be looked into is named in the log, never
// skipped in silence; nothing is moved and the new folder is used.
TEST_F(Adopt, AnEarlierFolderThatCannotBeReadIsNamedInTheLog) {
    const fs::path share = legacy.parent_path();
    fs::create_directories(share);
    const struct {
        const char* what;
        fs::path target;
        const char* why;
    } cases[] = {
        {"a link to itself", legacy, "many levels of symbolic links"},
        {"a link to nothing", share / "gone", "a link to nothing"},
        {"a link to a file", share / "file", "not a folder"},
    };
    Write(share / "file", "x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the link itself, not what it points to, and does nothing on the first pass, when
        // no link exists yet. Without it create_symlink would fail on the next case.
        fs::remove(legacy);
        fs::create_symlink(c.target, legacy);
        const engine::LogCapture log;
        // Each case adopts on a copy, so that folders.data remains the untouched value to compare
        // with and no case affects the next.
        UserFolders f = folders;
        f.AdoptEarlierFolder(legacy.string());
        EXPECT_EQ(f.data, folders.data);
        EXPECT_TRUE(fs::is_symlink(legacy)) << "left as it is";
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_TRUE(log.Contains(legacy.string() + " cannot be read")) << c.why;
        EXPECT_TRUE(log.Contains(c.why));
    }
    fs::remove(legacy);
    const engine::LogCapture log;
    folders.AdoptEarlierFolder(legacy.string());
    EXPECT_TRUE(log.Entries().empty()) << "no earlier folder: nothing to say";
}

TEST_F(Adopt, AFolderThatCannotMoveIsUsedWhereItIs) {
    Write(legacy / "prefs.sqlite", "progress");
    // A file where the new folder's parent would be makes the move fail.
    Write(fs::path(home.path()) / ".local/share/blocked", "");
    folders.data = (fs::path(home.path()) / ".local/share/blocked/pelmora").string();
    const engine::LogCapture log;
    folders.AdoptEarlierFolder(legacy.string());
    // When the move fails, data is rewritten to the old path, so whoever reads folders.data
    // afterwards still finds the progress.
    EXPECT_EQ(folders.data, legacy.string());
    EXPECT_EQ(ReadAll(legacy / "prefs.sqlite"), "progress");
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

}  // namespace
