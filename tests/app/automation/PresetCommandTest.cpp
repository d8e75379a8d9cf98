/*
 * Checks that the preset command stores all its values or none, and that a refused or failed
 * preset answers with an error naming the cause. The tests drive an AppShell through a
 * ScriptRunner in this process, on a data folder of their own. Success is read back through the
 * prefs command or the open store. Failure is checked by opening the store file directly, so that
 * what counts is what reached the disk. The last test starts from a stored 3 and makes three
 * presets fail in turn, each on its own shell.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/AppShell.h"
#include "app/automation/Commands.h"
#include "app/automation/ScriptRunner.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempDir.h"

namespace {

using engine::KeyValueStore;
using engine::PlatformStore;

// A scripted session on a data folder, run in this process.
class PresetCommandTest : public ::testing::Test {
  protected:
    // Runs before the tests build their shell, which takes the options as they stand then.
    void SetUp() override {
        engine::Log::SetEcho(false);
        options.headless = true;
        options.dataDir = dir.path();
    }
    static nlohmann::json Run(automation::ScriptRunner& runner, const std::string& line) {
        return nlohmann::json::parse(runner.RunLine(line));
    }
    // Opens the store file beside the shell, so a test sees what is on disk and not what the game
    // holds in memory. The tests check for null before they first use it.
    std::unique_ptr<KeyValueStore> Stored() { return KeyValueStore::Open(file); }

    // Declared first because the file path below is built from it, and so also destroyed after the
    // other members.
    testsupport::TempDir dir{"preset"};
    const std::string file = dir.File(PlatformStore::kFileName);
    AppOptions options;
};

TEST_F(PresetCommandTest, AllValuesGoInOneTransactionAndTheGameReadsThem) {
    AppShell shell(options, nullptr);
    automation::ScriptRunner runner;
    automation::RegisterCoreCommands(runner, shell);
    // The coin value is the lowest a 32-bit int can hold, so the accepted range is tried right at
    // its end.
    const auto answer = Run(
        runner,
        R"({"cmd":"preset","values":{"LLKMaxNum":7,"lge":"French","MyDataCoinNum":-2147483648}})");
    EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(answer["count"], 3);
    const auto prefs = Run(runner, R"({"cmd":"prefs","int":["LLKMaxNum"],"string":["lge"]})");
    EXPECT_EQ(prefs["values"]["LLKMaxNum"], 7) << prefs.dump();
    EXPECT_EQ(prefs["values"]["lge"], "French");
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would
    // apply only after the literal was read.
    EXPECT_EQ(PlatformStore::Get().GetInt("MyDataCoinNum"), -2147483647 - 1);
}

// A preset without a data folder named goes to the folder the game then plays on.
TEST_F(PresetCommandTest, WithoutANamedFolderThePresetReachesTheGame) {
    // The same shell takes the preset and then answers prefs, so both must settle on one folder
    // although none is named.
    options.dataDir.clear();
    AppShell shell(options, nullptr);
    automation::ScriptRunner runner;
    automation::RegisterCoreCommands(runner, shell);
    EXPECT_TRUE(Run(runner, R"({"cmd":"preset","values":{"LLKMaxNum":9}})")["ok"]);
    const auto prefs = Run(runner, R"({"cmd":"prefs","int":["LLKMaxNum"]})");
    EXPECT_EQ(prefs["values"]["LLKMaxNum"], 9) << prefs.dump();
}

// A value out of range, or of the wrong kind, refuses the whole preset: nothing is stored.
TEST_F(PresetCommandTest, AValueOutOfRangeRefusesThePresetAndStoresNothing) {
    AppShell shell(options, nullptr);
    automation::ScriptRunner runner;
    automation::RegisterCoreCommands(runner, shell);
    // A good LLKMaxNum goes with each bad coin value, so a preset stored halfway would show. The
    // bad values are 2^32, which cut to 32 bits would be 0; one above and one below the int range;
    // 2^64 - 1, which read as signed would be -1; a fraction; and null.
    for (const char* values :
         {R"({"LLKMaxNum":7,"MyDataCoinNum":4294967296})",
          R"({"LLKMaxNum":7,"MyDataCoinNum":2147483648})",
          R"({"LLKMaxNum":7,"MyDataCoinNum":-2147483649})",
          R"({"LLKMaxNum":7,"MyDataCoinNum":18446744073709551615})",
          R"({"LLKMaxNum":7,"MyDataCoinNum":1.5})", R"({"LLKMaxNum":7,"MyDataCoinNum":null})"}) {
        const auto answer = Run(runner, std::string(R"({"cmd":"preset","values":)") + values + "}");
        EXPECT_FALSE(answer["ok"].get<bool>()) << values;
        // The error has to name the value at fault, not the good one beside it.
        EXPECT_NE(answer["error"].get<std::string>().find("MyDataCoinNum"), std::string::npos)
            << answer.dump();
        EXPECT_NE(answer["error"].get<std::string>().find("nothing was stored"), std::string::npos)
            << answer.dump();
    }
    auto stored = Stored();
    ASSERT_NE(stored, nullptr);
    // Asks whether the key exists, since reading a missing number might look like a stored 0.
    EXPECT_FALSE(stored->HasInt("LLKMaxNum"));
    EXPECT_FALSE(stored->HasInt("MyDataCoinNum"));
}

// A store that takes no writes gets an error answer, never "ok" with a count.
TEST_F(PresetCommandTest, AStoreThatTakesNoWritesIsAnError) {
    {
        // Leaves 3 in the store and closes it at the end of the block, before a shell opens the
        // same file.
        auto store = Stored();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("LLKMaxNum", 3));
    }
    {
        // Read-only.
        testsupport::ReadOnlyFolder readOnly(dir.path(), file);
        // Declared after the read-only guard, so the shell is gone before the guard ends.
        AppShell shell(options, nullptr);
        automation::ScriptRunner runner;
        automation::RegisterCoreCommands(runner, shell);
        const auto answer = Run(runner, R"({"cmd":"preset","values":{"LLKMaxNum":7}})");
        EXPECT_FALSE(answer["ok"].get<bool>()) << answer.dump();
        EXPECT_NE(answer["error"].get<std::string>().find("read-only"), std::string::npos)
            << answer.dump();
    }
    {
        // Locked by another process while the preset writes.
        AppShell shell(options, nullptr);
        automation::ScriptRunner runner;
        automation::RegisterCoreCommands(runner, shell);
        // Opened before the lock is taken, so that the preset's write is what fails and not the
        // opening of the store.
        shell.OpenStore();
        // The lock is held by this same thread and released only after the answer, so waiting for
        // it could not help. With no waiting time the write fails at once.
        PlatformStore::SetBusyTimeoutMs(0);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // A second connection plays the other process: an exclusive transaction keeps the shell's
        // connection from writing.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        const auto answer = Run(runner, R"({"cmd":"preset","values":{"LLKMaxNum":7}})");
        // Ends the lock before the next block opens the store again.
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_FALSE(answer["ok"].get<bool>()) << answer.dump();
        EXPECT_NE(answer["error"].get<std::string>().find("locked"), std::string::npos)
            << answer.dump();
    }
    {
        // Full.
        AppShell shell(options, nullptr);
        automation::ScriptRunner runner;
        automation::RegisterCoreCommands(runner, shell);
        shell.OpenStore();
        // Caps the size of the store, so the 65536 bytes of text in the preset below find no room.
        // The small LLKMaxNum beside it must be dropped with it.
        PlatformStore::LimitPages(1);
        const auto answer =
            Run(runner, std::string(R"({"cmd":"preset","values":{"LLKMaxNum":7,"BoxData":")") +
                            std::string(64 * 1024, 'x') + "\"}}");
        EXPECT_FALSE(answer["ok"].get<bool>());
        EXPECT_NE(answer["error"].get<std::string>().find("disk full"), std::string::npos)
            << answer.dump().substr(0, 200);
    }
    // Each of the three failed presets asked for 7; the value stored at the start is still there.
    EXPECT_EQ(Stored()->GetInt("LLKMaxNum"), 3);
}

}  // namespace
