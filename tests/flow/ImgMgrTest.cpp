/*
 * Checks how theme slots become free with the level, are bought, switched on and off, drawn and
 * stored. ImgMgr keeps this state in static members, which the tests set directly through _MaxLv
 * and the two lists. Two numberings meet here: SetOpen, SetStatus and GetOpenCoin take a slot
 * index from 0 to 22, while GetRandomImg returns a theme number, so slots 0 to 5 are drawn as 9,
 * 3, 15, 17, 18 and 19.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "flow/ImgMgr.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "support/RecordingTaskCounter.h"
#include "support/TestStore.h"

namespace {

class ImgMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetTestStore();
        // A fixed seed makes the draws repeat from run to run, so the set of drawn themes does not
        // change by chance.
        engine::Random::InitState(1234);
    }
    void TearDown() override { ResetProcessState(); }

    // Collects the distinct themes of n draws; n must be large enough for each slot in the draw to
    // turn up.
    static std::set<int> Draws(int n) {
        std::set<int> seen;
        for (int i = 0; i < n; ++i) {
            seen.insert(ImgMgr::GetRandomImg());
        }
        return seen;
    }
};

TEST_F(ImgMgrTest, FirstLevelAfterAnUnlockShowsThatTheme) {
    struct Case {
        int level;
        int set;
    };
    for (const Case c : {Case{1, 9}, Case{11, 19}, Case{16, 6}, Case{21, 5}, Case{31, 2},
                         Case{36, 7}, Case{51, 16}, Case{101, 11}, Case{1601, 23}}) {
        ImgMgr::_MaxLv = c.level;
        EXPECT_EQ(ImgMgr::GetRandomImg(), c.set) << "level " << c.level;
    }
    // Switched off or not.
    ImgMgr::SetOpen(5);
    ImgMgr::_MaxLv = 11;
    EXPECT_EQ(ImgMgr::GetRandomImg(), 19);
}

TEST_F(ImgMgrTest, DrawIsAmongFreeSwitchedOnSlots) {
    ImgMgr::_MaxLv = 2;
    EXPECT_EQ(Draws(400), (std::set<int>{9, 3, 15, 17, 18}));

    ImgMgr::_MaxLv = 12;
    EXPECT_EQ(Draws(600), (std::set<int>{9, 3, 15, 17, 18, 19}));
    ImgMgr::SetOpen(5);
    ImgMgr::SetOpen(1);
    EXPECT_EQ(Draws(600), (std::set<int>{9, 15, 17, 18}));
    EXPECT_EQ(ImgMgr::GetAllOpenNum(), 4);
}

TEST_F(ImgMgrTest, NextThemeLevelAndIcon) {
    struct Case {
        int level;
        int next;
        int icon;
    };
    // Level 10 still gives 10 and level 11 gives 15: an unlock level stays the next one until it
    // has been passed. After 1600 nothing is left and both results are 0.
    for (const Case c : {Case{1, 10, 19}, Case{10, 10, 19}, Case{11, 15, 6}, Case{1600, 1600, 23},
                         Case{1601, 0, 0}}) {
        ImgMgr::_MaxLv = c.level;
        EXPECT_EQ(ImgMgr::GetNextLv(), c.next) << "level " << c.level;
        EXPECT_EQ(ImgMgr::GetIndex(), c.icon) << "level " << c.level;
    }
}

TEST_F(ImgMgrTest, PriceFallsBy80EveryTwoLevels) {
    struct Case {
        int level;
        int slot;
        int price;
    };
    // The fall goes by whole steps of two levels from level 1: level 9 makes 4 steps, 720 - 320 =
    // 400, level 10 still 4, and level 11 makes 5, leaving 320.
    for (const Case c : {Case{1, 22, 127920}, Case{1, 5, 720}, Case{9, 5, 400}, Case{10, 5, 400},
                         Case{11, 5, 320}}) {
        ImgMgr::_MaxLv = c.level;
        EXPECT_EQ(ImgMgr::GetOpenCoin(c.slot), c.price) << "level " << c.level;
    }
}

TEST_F(ImgMgrTest, BuyingASlotOpensItAndCountsTheUnlock) {
    RecordingTaskCounter tasks;
    ImgMgr::_MaxLv = 5;
    EXPECT_FALSE(ImgMgr::IsOpen(7));
    ImgMgr::SetStatus(7);
    EXPECT_TRUE(ImgMgr::IsOpen(7));
    EXPECT_EQ(tasks.events,
              (std::vector<RecordingTaskCounter::Event>{{TaskType::LOCK_THEME, 1, false}}));

    // SetOpen is a toggle: the first call switches the slot off, the second on again.
    ImgMgr::SetOpen(0);
    EXPECT_FALSE(ImgMgr::IsOpen(0));
    ImgMgr::SetOpen(0);
    EXPECT_TRUE(ImgMgr::IsOpen(0));
}

TEST_F(ImgMgrTest, SaveWritesBothListsAndOpenReadsThemBack) {
    ImgMgr::SetStatus(22);
    ImgMgr::SetOpen(3);
    ImgMgr::Save();
    EXPECT_EQ(PlayerPrefsMgr::GetString("LvStatus"),
              "{\"target\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1]}");
    EXPECT_EQ(PlayerPrefsMgr::GetString("LvClose"),
              "{\"target\":[1,1,1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}");

    // In LvClose a 1 marks a slot in use. Both lists go back to their defaults in memory, so the
    // changed values checked below can only come from the store.
    ImgMgr::LvStatus.fill(0);
    ImgMgr::LvClose.fill(1);
    ImgMgr::Open();
    EXPECT_EQ(ImgMgr::GetStatus(22), 1);
    EXPECT_EQ(ImgMgr::GetOpen(3), 0);
    EXPECT_EQ(ImgMgr::GetOpen(4), 1);
}

TEST_F(ImgMgrTest, DamagedThemeListKeepsTheCurrentValuesWithOneError) {
    // The entries are 1 where the default is 0, so taking over even part of a damaged list would
    // show in slot 0. The lists have 22 entries, 24, or 23 with a string at the end; 23 numbers
    // are needed.
    const std::string ones22 = "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1";
    const std::string cases[] = {
        "not json",
        "{}",
        "{\"target\":7}",
        "{\"target\":[" + ones22 + "]}",
        "{\"target\":[" + ones22 + ",1,1]}",
        "{\"target\":[" + ones22 + ",\"x\"]}",
    };
    for (const std::string& text : cases) {
        ImgMgr::ResetDefaults();
        PlayerPrefsMgr::SetString("LvStatus", text);
        PlayerPrefsMgr::SetString("LvClose", "");
        engine::LogCapture log;
        ImgMgr::Open();
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << text;
        EXPECT_TRUE(log.Contains("LvStatus")) << text;
        EXPECT_EQ(ImgMgr::GetStatus(0), 0) << text;
        EXPECT_EQ(ImgMgr::GetAllOpenNum(), 5) << text;
    }
}

// A damaged save that leaves too few free themes on (every slot off, or only locked slots marked
// in use) is mended once, with one error: the first free slots go back on and are stored.
TEST_F(ImgMgrTest, TooFewThemesInUseAreSwitchedBackOnOnce) {
    struct Case {
        const char* what;
        int level;
        std::vector<int> off;
        std::set<int> drawn;
    };
    // In the first two cases slots 0 to 2 come back. In the last, slots 3 and 5 are still on, so
    // only slot 0 is added, giving themes 9, 17 and 19.
    const Case cases[] = {
        {"every slot off",
         3,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22},
         {9, 3, 15}},
        {"only locked slots on", 2, {0, 1, 2, 3, 4}, {9, 3, 15}},
        {"two free slots on", 13, {0, 1, 2, 4}, {9, 17, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImgMgr::ResetDefaults();
        ImgMgr::_MaxLv = c.level;
        for (const int slot : c.off) {
            ImgMgr::LvClose[static_cast<std::size_t>(slot)] = 0;
        }
        engine::LogCapture log;
        EXPECT_EQ(Draws(300), c.drawn);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_TRUE(log.Contains("LvClose"));
        EXPECT_EQ(ImgMgr::GetAllOpenNum(), ImgMgr::kMinInUse);
        // The list in memory is wiped and read again without a call to Save, so the mending itself
        // must have stored it.
        ImgMgr::LvClose.fill(0);
        ImgMgr::Open();
        EXPECT_EQ(ImgMgr::GetAllOpenNum(), ImgMgr::kMinInUse) << "the mended list is stored";
    }
    // Three in use is what the theme window allows: nothing to mend.
    ImgMgr::ResetDefaults();
    ImgMgr::SetOpen(0);
    ImgMgr::SetOpen(1);
    engine::LogCapture log;
    EXPECT_FALSE(ImgMgr::KeepEnoughInUse());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
