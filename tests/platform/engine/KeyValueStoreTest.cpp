/*
 * Tests a key-value store kept in an SQLite file, first directly and then through the static
 * PlatformStore. Most tests write, close the store and open the same path again, since only a
 * second opening proves that data reached the disk. Integers and strings are separate sets, so one
 * key may have a value in each. Captured log errors tell apart the ways an opening can go: damage
 * gives a fresh store and one error, a lock gives no store and one error, an empty file gives a
 * store and no error.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

using testsupport::TempDir;

// A store of several pages, so that damage can hit its inner pages.
void FillStore(const std::string& path) {
    // The store closes when this function returns, which folds the journal into the file. Damage
    // done afterwards therefore hits a finished file of at least 100,000 bytes of values.
    auto store = KeyValueStore::Open(path);
    KeyValueStore::Batch batch;
    for (int i = 0; i < 500; ++i) {
        batch.strings.emplace_back("key" + std::to_string(i), std::string(200, 'v'));
    }
    store->Write(batch);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(KeyValueStore, ValuesPersistAcrossReopenInAWriteAheadJournal) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    // A quote and a statement inside a key must be treated as plain data. Were it run as SQL, the
    // integer lookups after reopening would fail.
    const std::string hostile = "x'); DROP TABLE int_values; --";
    const std::string board = R"({"target":[{"_BigImgIndex":9,"_ImgIndex":3}]})";
    {
        auto store = KeyValueStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->JournalMode(), "wal");
        KeyValueStore::Batch batch;
        batch.ints = {{"LLKMaxNum", 12}, {hostile, -5}, {"Same", 1}};
        // The length is given for the last value because a string built from the literal alone
        // would stop at the zero byte.
        batch.strings = {{"BoxData", board}, {"Same", "one"}, {"lge", std::string("a\0b", 3)}};
        ASSERT_TRUE(store->Write(batch));
        EXPECT_TRUE(fs::exists(path + "-wal"));
        // Overwrites the 12 from the batch, so the reopened store must show the later of two
        // writes.
        ASSERT_TRUE(store->SetInt("LLKMaxNum", 13));
    }
    EXPECT_FALSE(fs::exists(path + "-wal"));  // folded into the file on close
    engine::LogCapture log;
    auto store = KeyValueStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("LLKMaxNum"), 13);
    EXPECT_EQ(store->GetInt(hostile), -5);
    EXPECT_EQ(store->GetString("BoxData"), board);
    EXPECT_EQ(store->GetInt("Same"), 1);
    EXPECT_EQ(store->GetString("Same"), "one");
    EXPECT_EQ(store->GetString("lge"), std::string("a\0b", 3));
    // The key exists as a string only; the integer lookup finds nothing and does not try to
    // convert.
    EXPECT_FALSE(store->FindInt("BoxData").has_value());
    EXPECT_EQ(store->GetInt("absent", 9), 9);
    EXPECT_EQ(store->GetString("absent", "d"), "d");
    EXPECT_TRUE(store->DeleteInt("Same"));
    EXPECT_FALSE(store->HasInt("Same"));
    EXPECT_TRUE(store->HasString("Same"));
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasString("Same"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST(KeyValueStore, ADamagedFileIsMovedAsideWithOneErrorAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> damage;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::string& path) { std::ofstream(path) << "this is not a database at all"; }},
        {"truncated header", [](const std::string& path) { std::ofstream(path) << "SQLite"; }},
        {"truncated file",
         [](const std::string& path) {
             FillStore(path);
             // Cuts the file to 12,388 bytes, far less than its contents need, while its beginning
             // stays intact.
             fs::resize_file(path, 4096 * 3 + 100);
         }},
        {"overwritten pages",
         [](const std::string& path) {
             FillStore(path);
             // Opening for both reading and writing keeps the contents; a plain output stream
             // would empty the file first.
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             // Starts at byte 4104, well behind the 100-byte SQLite header, so the file still
             // looks like a database and the damage lies further in.
             f.seekp(4096 + 8);
             const std::string junk(12000, '\x5a');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.File("prefs.sqlite");
        c.damage(path);
        // Read before opening, as Open moves the file away and puts a new one in its place.
        const std::string before = ReadFile(path);

        engine::LogCapture log;
        auto store = KeyValueStore::Open(path);
        ASSERT_NE(store, nullptr) << c.name;
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << c.name;
        EXPECT_TRUE(log.Contains("damaged")) << c.name;
        EXPECT_FALSE(store->HasString("key1")) << c.name;
        ASSERT_TRUE(store->SetInt("fresh", 1)) << c.name;

        // The damaged file is kept, byte for byte, under a timestamped name.
        std::string aside;
        for (const std::string& n : dir.Names()) {
            // rfind from position 0 is a test for the beginning of the name. SQLite's companion
            // files are skipped, because only the main file can equal the saved bytes.
            if (n.rfind("prefs.sqlite.damaged-", 0) == 0 && n.find("-wal") == std::string::npos &&
                n.find("-shm") == std::string::npos) {
                aside = n;
            }
        }
        ASSERT_FALSE(aside.empty()) << c.name;
        EXPECT_EQ(ReadFile(dir.File(aside)), before) << c.name;
        // The fresh store has to be closed before the path is opened again. The same capture is
        // still running, so a count of one means that the second opening raised no error.
        store.reset();
        auto again = KeyValueStore::Open(path);
        EXPECT_EQ(again->GetInt("fresh"), 1) << c.name;
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << c.name;
    }
}

// Another copy of the game holding the file locked is no damage: the store refuses to open, and
// the player's file stays where it is, whole.
TEST(KeyValueStore, ALockedFileIsRefusedButNeverMovedAside) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    FillStore(path);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // The connection takes the lock at once and keeps it while the store tries to open the same
    // file.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        engine::LogCapture log;
        EXPECT_EQ(KeyValueStore::Open(path), nullptr);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_FALSE(log.Contains("moved to"));
    }
    sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    // COMMIT alone would not free the file: in exclusive locking mode SQLite holds its lock until
    // the connection closes.
    sqlite3_close(holder);
    EXPECT_EQ(dir.Names().size(), 1u) << "nothing was moved aside";
    auto store = KeyValueStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("key7"), std::string(200, 'v'));
}

TEST(KeyValueStore, AnEmptyFileIsAFreshStore) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    // SQLite takes a file of zero bytes for a new database, so this must not be reported as
    // damage.
    std::ofstream(path).close();
    engine::LogCapture log;
    auto store = KeyValueStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->SetInt("a", 1));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST(PlatformStore, OpensTheFileInTheDataFolderAndFallsBackToMemory) {
    TempDir dir;
    // Neither folder exists yet, so opening has to create both.
    const std::string data = dir.File("nested/data");
    ASSERT_TRUE(engine::PlatformStore::Open(data));
    EXPECT_TRUE(engine::PlatformStore::IsPersistent());
    engine::PlatformStore::SetInt("BomTipWnd", 1);
    engine::PlatformStore::Close();
    EXPECT_FALSE(engine::PlatformStore::IsPersistent());
    EXPECT_EQ(engine::PlatformStore::GetInt("BomTipWnd"), 0);
    ASSERT_TRUE(engine::PlatformStore::Open(data));
    EXPECT_EQ(engine::PlatformStore::GetInt("BomTipWnd"), 1);
    // The store is static and outlives this test, so it is switched to memory before the temporary
    // folder goes.
    engine::PlatformStore::OpenInMemory();

    // A folder that cannot hold a file: an error, and the run goes on in memory.
    engine::LogCapture log;
    // A plain file stands where a folder is needed, so no store file can be created below it.
    std::ofstream(dir.File("plain-file")) << "x";
    EXPECT_FALSE(engine::PlatformStore::Open(dir.File("plain-file")));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    engine::PlatformStore::SetInt("k", 2);
    EXPECT_EQ(engine::PlatformStore::GetInt("k"), 2);
    engine::PlatformStore::OpenInMemory();
}

}  // namespace
