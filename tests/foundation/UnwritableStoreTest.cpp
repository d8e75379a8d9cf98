#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempDir.h"

namespace {

using engine::KeyValueStore;
using engine::PlatformStore;
using Problem = KeyValueStore::WriteProblem;
using testsupport::TempDir;

const std::string kBoard =
    R"({"target":[{"_BigImgIndex":9,"_ImgIndex":3,"X":1,"Y":2,"_BomTime":0,"_maxtime":0}]})";

class UnwritableStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        PlayerPrefsMgr::ResetStatics();
    }
    void TearDown() override {
        PlayerPrefsMgr::ResetStatics();
        PlatformStore::OpenInMemory();
    }

    // A player's progress, flushed and closed as a quit leaves it.
    void StoreProgress() {
        ASSERT_TRUE(PlatformStore::Open(dir.path()));
        PlayerPrefsMgr::SetInt("LLKMaxNum", 12);
        PlayerPrefsMgr::SetInt("MyDataCoinNum", 345);
        PlayerPrefsMgr::SetString("BoxData", kBoard);
        ASSERT_TRUE(PlayerPrefsMgr::Flush());
        PlatformStore::Close();
        PlayerPrefsMgr::ResetStatics();
    }
    static int StoredInt(const std::string& path, const char* key) {
        auto store = KeyValueStore::Open(path);
        return store ? store->GetInt(key, -1) : -2;
    }

    TempDir dir{"unwritable"};
    const std::string file = dir.File(PlatformStore::kFileName);
};

// A store that cannot be written is read, never replaced: the progress shows, changes wait in
// the cache, and the first flush after the folder can be written again saves them all.
TEST_F(UnwritableStoreTest, AReadOnlyFolderShowsTheProgressAndSavesItOnceWritable) {
    StoreProgress();
    testsupport::ReadOnlyFolder readOnly(dir.path(), file);
    {
        engine::LogCapture log;
        EXPECT_FALSE(PlatformStore::Open(dir.path()));
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_TRUE(log.Contains("read-only")) << log.Entries()[0].text;
        EXPECT_FALSE(log.Contains("moved to"));
    }
    EXPECT_EQ(PlatformStore::SaveProblem(), Problem::ReadOnly);
    EXPECT_FALSE(PlatformStore::CanSave());
    EXPECT_EQ(PlayerPrefsMgr::GetInt("LLKMaxNum", 1), 12);
    EXPECT_EQ(PlayerPrefsMgr::GetString("BoxData"), kBoard);

    PlayerPrefsMgr::SetInt("MyDataCoinNum", 999);
    PlayerPrefsMgr::SetInt("LLKMaxNum", 13);
    {
        engine::LogCapture log;
        EXPECT_FALSE(PlayerPrefsMgr::Flush());
        EXPECT_FALSE(PlayerPrefsMgr::Flush());
        EXPECT_EQ(log.Count(engine::LogType::Error), 0) << "a retry is quiet";
    }
    EXPECT_EQ(PlayerPrefsMgr::_PoolKeyInt().size(), 2u);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("MyDataCoinNum", 0), 999);

    readOnly.Restore();
    EXPECT_TRUE(PlayerPrefsMgr::Flush());
    EXPECT_EQ(PlatformStore::SaveProblem(), Problem::None);
    EXPECT_TRUE(PlayerPrefsMgr::_PoolKeyInt().empty());
    PlatformStore::Close();
    EXPECT_EQ(StoredInt(file, "MyDataCoinNum"), 999);
    EXPECT_EQ(StoredInt(file, "LLKMaxNum"), 13);
    EXPECT_EQ(KeyValueStore::Open(file)->GetString("BoxData"), kBoard);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{PlatformStore::kFileName});
}

// Where nothing can be read (a folder stands in the file's place) the run goes on in memory,
// reports why, and keeps every change for the file that can be made later.
TEST_F(UnwritableStoreTest, AStorePathThatIsAFolderKeepsChangesUntilAFileCanBeMade) {
    std::filesystem::create_directory(file);
    std::filesystem::create_directory(file + "/inside");
    {
        engine::LogCapture log;
        EXPECT_FALSE(PlatformStore::Open(dir.path()));
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_TRUE(log.Contains("is a folder"));
    }
    EXPECT_TRUE(std::filesystem::is_directory(file + "/inside")) << "the folder is left alone";
    EXPECT_EQ(PlatformStore::SaveProblem(), Problem::NotAFile);
    PlayerPrefsMgr::SetInt("LLKMaxNum", 4);
    EXPECT_FALSE(PlayerPrefsMgr::Flush());
    EXPECT_EQ(PlatformStore::SaveProblem(), Problem::NotAFile);

    std::filesystem::remove_all(file);
    EXPECT_TRUE(PlayerPrefsMgr::Flush());
    EXPECT_EQ(PlatformStore::SaveProblem(), Problem::None);
    PlatformStore::Close();
    EXPECT_EQ(StoredInt(file, "LLKMaxNum"), 4);
}

// A full disk refuses the flush: the changes stay pending, the problem is reported, and the
// next flush with room saves them.
TEST_F(UnwritableStoreTest, AFullDiskIsReportedAndTheNextFlushWithRoomSaves) {
    StoreProgress();
    ASSERT_TRUE(PlatformStore::Open(dir.path()));
    PlatformStore::LimitPages(1);
    PlayerPrefsMgr::SetString("BoxData", std::string(64 * 1024, 'x'));
    PlayerPrefsMgr::SetInt("MyDataCoinNum", 1000);
    {
        engine::LogCapture log;
        EXPECT_FALSE(PlayerPrefsMgr::Flush());
        EXPECT_GE(log.Count(engine::LogType::Error), 1);
    }
    EXPECT_EQ(PlatformStore::SaveProblem(), Problem::DiskFull);
    EXPECT_TRUE(PlatformStore::CanSave()) << "the file itself takes writes";
    EXPECT_EQ(PlatformStore::Get().GetInt("MyDataCoinNum"), 345) << "nothing of the batch";

    PlatformStore::LimitPages(1 << 20);
    EXPECT_TRUE(PlayerPrefsMgr::Flush());
    EXPECT_EQ(PlatformStore::SaveProblem(), Problem::None);
    EXPECT_EQ(PlatformStore::Get().GetInt("MyDataCoinNum"), 1000);
}

// The read-only form reads what a killed run left in the write-ahead journal, and refuses
// every write with the reason.
TEST_F(UnwritableStoreTest, TheReadOnlyFormRefusesWrites) {
    StoreProgress();
    // A writer still open keeps its last batch in the journal only, as a killed run leaves it.
    auto writer = KeyValueStore::Open(file);
    ASSERT_TRUE(writer->SetInt("LLKMaxNum", 21));
    ASSERT_TRUE(std::filesystem::exists(file + "-wal"));
    auto store = KeyValueStore::OpenReadOnly(file);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->readOnly());
    EXPECT_EQ(store->GetInt("LLKMaxNum"), 21);
    EXPECT_EQ(store->GetInt("MyDataCoinNum"), 345);
    engine::LogCapture log;
    EXPECT_FALSE(store->SetInt("LLKMaxNum", 2));
    EXPECT_FALSE(store->Write({{{"a", 1}}, {}}));
    EXPECT_EQ(store->lastWriteProblem(), Problem::ReadOnly);
    EXPECT_EQ(store->GetInt("LLKMaxNum"), 21);
    EXPECT_EQ(KeyValueStore::OpenReadOnly(dir.File("missing.sqlite")), nullptr);
    EXPECT_EQ(KeyValueStore::OpenReadOnly(dir.path()), nullptr);
}

}  // namespace
