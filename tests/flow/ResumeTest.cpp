/*
 * Plays a level in one GameWorld, ends that run either by leaving its scope or by SIGKILL in a
 * forked child, then opens another GameWorld on the same folder to see what came back. SavedPlay
 * is the value that travels between the runs: it is taken from the cache or the platform store, in
 * the kill test passed through a text file, and compared with the new run's cache and live logic.
 * A world has to be gone before the next one opens its folder, because ending it is what writes
 * the last changes. The last test starts from a junk store file instead.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <string>

#include "economy/MyData.h"
#include "flow/ImgMgr.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Random.h"
#include "puzzle/LLLookLogic.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

namespace {

// What a resumed level play must give back.
struct SavedPlay {
    // FromCache and FromPlatform fill these fields by position, so a field moved or added here has
    // to change in both brace lists.
    std::string box;
    int curTime = 0;
    int allTime = 0;
    int stars = 0;
    int bg = 0;
    int level = 0;
    int coins = 0;

    // Reads through the cache, so it also sees changes that no flush has written yet.
    static SavedPlay FromCache() {
        return {PlayerPrefsMgr::GetString("BoxData"),   PlayerPrefsMgr::GetInt("BoxCurTime"),
                PlayerPrefsMgr::GetInt("BoxMaxTime"),   PlayerPrefsMgr::GetInt("StarNum"),
                PlayerPrefsMgr::GetInt("BgID"),         PlayerPrefsMgr::GetInt("LLKMaxNum"),
                PlayerPrefsMgr::GetInt("MyDataCoinNum")};
    }
    // What the last flush wrote to the platform store.
    static SavedPlay FromPlatform() {
        using engine::PlatformStore;
        return {PlatformStore::GetString("BoxData"),   PlatformStore::GetInt("BoxCurTime"),
                PlatformStore::GetInt("BoxMaxTime"),   PlatformStore::GetInt("StarNum"),
                PlatformStore::GetInt("BgID"),         PlatformStore::GetInt("LLKMaxNum"),
                PlatformStore::GetInt("MyDataCoinNum")};
    }
    bool operator==(const SavedPlay&) const = default;
};

// gtest prints both sides through this operator when an EXPECT_EQ on two SavedPlay values fails.
std::ostream& operator<<(std::ostream& os, const SavedPlay& s) {
    return os << "{clock " << s.curTime << "/" << s.allTime << ", stars " << s.stars << ", bg "
              << s.bg << ", level " << s.level << ", coins " << s.coins << ", box " << s.box << "}";
}

// Some play on level 6 (a sliding level): links, time, a level won and coins earned.
void PlaySome(GameWorld& world, int links) {
    LLLookLogic& logic = world.logic();
    for (int i = 0; i < links; ++i) {
        world.screen.LinkAnyPair();
        world.Run(480);
    }
    // SetCoin adds to the balance: two calls of PlaySome give the 70 coins of the first test, one
    // call before the flush gives the 35 of the kill test.
    MyData::SetCoin(35);
    logic.TouchBox();
    world.Run(1600);
}

// A new run of the game on the same data folder shows the level and checks it came back.
void ExpectResumed(const std::filesystem::path& dir, const SavedPlay& expected) {
    // Declared before the world so that errors logged while the store is being opened are counted
    // too.
    engine::LogCapture log;
    GameWorld world(dir);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    // Compared before the controller starts, so these are the loaded values and not something
    // written by showing the level.
    EXPECT_EQ(SavedPlay::FromCache(), expected);
    EXPECT_EQ(MyData::_CoinNum(), expected.coins);
    world.StartController().Show();
    LLLookLogic& logic = world.logic();
    EXPECT_EQ(world.ctrl->GetAllPassNum(), expected.level);
    EXPECT_EQ(LLLookLogic::BoxJson(logic._Box), expected.box);
    EXPECT_EQ(logic._CurTime, expected.curTime);
    EXPECT_EQ(logic._AllTime, expected.allTime);
    EXPECT_EQ(logic._StarNum, expected.stars);
    EXPECT_EQ(logic._BgID, expected.bg);
    EXPECT_EQ(logic._Status, LLKStatus::None);
}

TEST(ResumeTest, ANewRunOnTheSameDataFolderResumesTheLevelPlay) {
    const testsupport::TempDir dir("resume");
    SavedPlay expected;
    {
        // The inner scope ends the first run; its destruction must come before ExpectResumed opens
        // the same folder.
        GameWorld world(dir.path());
        world.ShowLevel(6);
        PlaySome(world, 3);
        // The periodic flush, then more play that only a normal quit writes out.
        world.Run(10000);
        // Store and cache agree right after the flush and differ again at the end of the scope,
        // which shows that the later play can only have been saved on quitting.
        EXPECT_EQ(engine::PlatformStore::GetString("BoxData"),
                  PlayerPrefsMgr::GetString("BoxData"));
        PlaySome(world, 2);
        // A theme bought and a hint used since the flush.
        ImgMgr::SetStatus(9);
        ImgMgr::Save();
        // This hint is why Tip_Num is 0 in the last run, while the unused Bom_Num is still 1.
        ASSERT_TRUE(MyData::OnTip());
        expected = SavedPlay::FromCache();
        EXPECT_NE(engine::PlatformStore::GetString("BoxData"), expected.box);
    }
    EXPECT_EQ(expected.level, 6);
    EXPECT_EQ(expected.coins, 70);
    EXPECT_GT(expected.stars, 0);
    ExpectResumed(dir.path(), expected);
    GameWorld again(dir.path());
    EXPECT_EQ(ImgMgr::GetStatus(9), 1);
    EXPECT_EQ(MyData::Tip_Num(), 0);
    EXPECT_EQ(MyData::Bom_Num(), 1);
}

TEST(ResumeTest, AKilledRunLeavesTheLastFlushedState) {
    const testsupport::TempDir dir("kill");
    const std::filesystem::path expectedFile = dir.File("expected.txt");
    // Forked before any world exists, so the parent holds no open store on this folder.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child plays, lets the store flush, plays on and is killed before the next flush.
        {
            GameWorld world(dir.path());
            world.ShowLevel(6);
            PlaySome(world, 4);
            world.Run(10000);
            const SavedPlay flushed = SavedPlay::FromPlatform();
            {
                // The stream is closed by its own scope: SIGKILL runs no destructors, and text
                // still in the buffer would be lost.
                std::ofstream out(expectedFile);
                out << flushed.box << "\n"
                    << flushed.curTime << " " << flushed.allTime << " " << flushed.stars << " "
                    << flushed.bg << " " << flushed.level << " " << flushed.coins << "\n";
            }
            PlaySome(world, 3);
            // Changed in the cache only; the parent still expects level 6.
            PlayerPrefsMgr::SetInt("LLKMaxNum", 7);
            raise(SIGKILL);
        }
        // Reached only if the signal did not end the process. It keeps the child from going on
        // into the parent's checks, and the parent then fails on WIFSIGNALED.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    SavedPlay expected;
    std::ifstream in(expectedFile);
    ASSERT_TRUE(std::getline(in, expected.box));
    in >> expected.curTime >> expected.allTime >> expected.stars >> expected.bg >> expected.level >>
        expected.coins;
    ASSERT_TRUE(in);
    EXPECT_EQ(expected.level, 6);
    EXPECT_EQ(expected.coins, 35);
    ExpectResumed(dir.path(), expected);
}

TEST(ResumeTest, ADamagedStoreStartsTheGameAfresh) {
    const testsupport::TempDir dir("damaged");
    {
        // The junk has to lie under the store's own file name before the first world opens the
        // folder.
        std::ofstream out(dir.File(engine::PlatformStore::kFileName), std::ios::binary);
        out << std::string(4096, '\x5a') << "not a database";
    }
    engine::LogCapture log;
    {
        GameWorld world(dir.path());
        EXPECT_GE(log.Count(engine::LogType::Error), 1);
        EXPECT_TRUE(log.Contains("damaged"));
        LLLookCtrl& ctrl = world.StartController();
        EXPECT_TRUE(ctrl.isGuide);
        EXPECT_EQ(ctrl.GetAllPassNum(), 1);
        EXPECT_EQ(MyData::_CoinNum(), 0);
        MyData::SetCoin(10);
    }
    // The fresh store keeps what the new run wrote; its tutorial was not finished, so it is
    // offered again.
    GameWorld again(dir.path());
    EXPECT_EQ(MyData::_CoinNum(), 10);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("IsGuide"), 0);
}

}  // namespace
