/*
 * Exercises the preference cache in front of the platform's key-value store. Reads and writes go
 * through static PlayerPrefsMgr calls, and a component on a simulated frame loop carries changed
 * entries to the store. The tests change values, advance the manual clock or raise an event, then
 * read the store directly to see what arrived. Cache and store are reached through statics, so the
 * fixture calls ResetProcessState on both sides of a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/ProcessState.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/PlatformStore.h"

namespace {

engine::KeyValueStore& Store() {
    return engine::PlatformStore::Get();
}

class PlayerPrefsMgrTest : public ::testing::Test {
  protected:
    PlayerPrefsMgrTest() : loop(clock) {
        // Comes before the component is created, so the component starts from reset state rather
        // than from what an earlier test left.
        ResetProcessState();
        mgr = loop.CreateObject("main").AddComponent<PlayerPrefsMgr>();
    }
    void TearDown() override { ResetProcessState(); }

    // Rounds instead of truncating, so 10.1 * 1000 gives 10100 ms even if the floating-point
    // product lands a hair below it.
    void RunSeconds(double seconds) { loop.RunForMs(clock, std::llround(seconds * 1000), 16); }

    // Must stay above loop: members are built in declaration order, and loop's constructor takes
    // the clock.
    engine::ManualClock clock;
    engine::FrameLoop loop;
    PlayerPrefsMgr* mgr = nullptr;
};

TEST_F(PlayerPrefsMgrTest, AReadDefaultIsCachedButNeverWritten) {
    EXPECT_EQ(PlayerPrefsMgr::GetInt("X", 5), 5);
    // The first call cached its default of 5, so the 7 passed here is ignored.
    EXPECT_EQ(PlayerPrefsMgr::GetInt("X", 7), 5);
    EXPECT_EQ(PlayerPrefsMgr::GetString("S"), "");
    EXPECT_EQ(PlayerPrefsMgr::GetString("T", "fallback"), "fallback");
    EXPECT_EQ(PlayerPrefsMgr::GetString("T", "other"), "fallback");
    // Runs past the ten-second flush, which had its chance to write the cached defaults and must
    // not have.
    RunSeconds(10.1);
    EXPECT_FALSE(Store().HasInt("X"));
    EXPECT_FALSE(Store().HasString("S"));
    EXPECT_FALSE(Store().HasString("T"));
}

TEST_F(PlayerPrefsMgrTest, StoredValuesAreReadOnceThenServedFromMemory) {
    Store().SetInt("Coins", 42);
    Store().SetString("Name", "stored");
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Coins", 0), 42);
    EXPECT_EQ(PlayerPrefsMgr::GetString("Name"), "stored");
    Store().SetInt("Coins", 1);  // behind the cache's back
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Coins", 0), 42);
    // Called without a default, these keys yield 1, while Keys::BomTipWnd yields 0 in a later
    // test: the fallback depends on the key.
    EXPECT_EQ(PlayerPrefsMgr::GetInt(Keys::LLKMaxNum), 1);
    EXPECT_EQ(PlayerPrefsMgr::GetInt(Keys::MyDataSound), 1);
}

TEST_F(PlayerPrefsMgrTest, WritesWaitForTheTenSecondFlushAndGoOncePerKeyInFirstWriteOrder) {
    PlayerPrefsMgr::SetInt("B", 1);
    PlayerPrefsMgr::SetInt("A", 1);
    // Updates the pending entry for B in place. The pool therefore lists B, A, with B keeping its
    // first position and carrying the value 2.
    PlayerPrefsMgr::SetInt("B", 2);
    PlayerPrefsMgr::SetString("S2", "x");
    PlayerPrefsMgr::SetString("S1", "y");
    PlayerPrefsMgr::SetString("S2", "z");
    PlayerPrefsMgr::GetInt("C", 3);  // a read does not make it dirty
    EXPECT_EQ(PlayerPrefsMgr::GetInt("B", 0), 2);
    EXPECT_EQ(PlayerPrefsMgr::GetString("S2"), "z");

    std::vector<std::string> ints, strings;
    for (const DataKeyInt* e : PlayerPrefsMgr::_PoolKeyInt()) {
        ints.push_back(e->key);
    }
    for (const DataKeyString* e : PlayerPrefsMgr::_PoolKeyString()) {
        strings.push_back(e->key);
    }
    EXPECT_EQ(ints, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(strings, (std::vector<std::string>{"S2", "S1"}));

    // 9.9 s stops just short of the flush; the 0.2 s that follow bring the total to 10.1 s and
    // cross it.
    RunSeconds(9.9);
    EXPECT_FALSE(Store().HasInt("B"));
    RunSeconds(0.2);
    EXPECT_EQ(Store().GetInt("B"), 2);
    EXPECT_EQ(Store().GetInt("A"), 1);
    EXPECT_EQ(Store().GetString("S2"), "z");
    EXPECT_EQ(Store().GetString("S1"), "y");
    EXPECT_FALSE(Store().HasInt("C"));
    EXPECT_TRUE(PlayerPrefsMgr::_PoolKeyInt().empty());
    EXPECT_TRUE(PlayerPrefsMgr::_PoolKeyString().empty());

    // The next period: nothing reaches the store before its end.
    PlayerPrefsMgr::SetInt("B", 3);
    // Total time is now about 19.8 s, still inside the second period; 0.3 s more passes the 20 s
    // mark.
    RunSeconds(9.7);
    EXPECT_EQ(Store().GetInt("B"), 2);
    RunSeconds(0.3);
    EXPECT_EQ(Store().GetInt("B"), 3);
}

TEST_F(PlayerPrefsMgrTest, LosingFocusGoingToTheBackgroundOrQuittingFlushesAtOnce) {
    const std::vector<std::pair<const char*, std::function<void(engine::FrameLoop&)>>> cases = {
        {"focus lost", [](engine::FrameLoop& l) { l.SetFocus(false); }},
        {"paused", [](engine::FrameLoop& l) { l.SetPaused(true); }},
        {"quit", [](engine::FrameLoop& l) { l.Quit(); }},
    };
    for (const auto& [name, event] : cases) {
        // A loop of its own for each event, so a paused or quit loop does not carry over into the
        // next case.
        engine::ManualClock clk;
        engine::FrameLoop lp(clk);
        lp.CreateObject("main").AddComponent<PlayerPrefsMgr>();
        // One second is far from the periodic flush, so the event alone can explain a write.
        lp.RunForMs(clk, 1000, 16);
        PlayerPrefsMgr::SetInt("Level", 7);
        // Stores the case name because Level is 7 in all three rounds and would already be in the
        // store after the first.
        PlayerPrefsMgr::SetString("Board", name);
        event(lp);
        EXPECT_EQ(Store().GetInt("Level"), 7) << name;
        EXPECT_EQ(Store().GetString("Board"), name) << name;
        EXPECT_TRUE(PlayerPrefsMgr::_PoolKeyInt().empty()) << name;
    }
    // Regaining focus or coming back writes nothing new.
    PlayerPrefsMgr::SetInt("Level", 8);
    loop.SetFocus(false);
    // Stays pending: the loss of focus wrote 8, and regaining focus must not push the 9 out.
    PlayerPrefsMgr::SetInt("Level", 9);
    loop.SetFocus(true);
    EXPECT_EQ(Store().GetInt("Level"), 8);
}

TEST_F(PlayerPrefsMgrTest, IntAndStringKeysAreSeparateNameSpaces) {
    PlayerPrefsMgr::SetInt("Same", 5);
    PlayerPrefsMgr::SetString("Same", "five");
    PlayerPrefsMgr::Flush();
    PlayerPrefsMgr::ResetStatics();  // as a new process would start
    EXPECT_EQ(PlayerPrefsMgr::GetInt("Same", 0), 5);
    EXPECT_EQ(PlayerPrefsMgr::GetString("Same"), "five");
}

TEST_F(PlayerPrefsMgrTest, DirectKeysBypassTheCache) {
    EXPECT_EQ(PlayerPrefsMgr::GetInt(Keys::BomTipWnd), 0);
    PlayerPrefsMgr::SetInt(Keys::BomTipWnd, 1);
    // The value is in the store without a Flush, and the pool of pending entries stays empty.
    EXPECT_EQ(Store().GetInt("BomTipWnd"), 1);
    EXPECT_TRUE(PlayerPrefsMgr::_PoolKeyInt().empty());
    EXPECT_EQ(engine::PlatformStore::GetInt("BomTipWnd"), 1);
}

TEST(StoredKeys, EveryKeyIsDeclaredOnce) {
    std::vector<std::string_view> names;
    // Names from all three tables go into one list, so a name used for both an int and a string
    // fails here, although the store would keep the two apart.
    for (const auto& k : Keys::kIntKeys) {
        names.push_back(k.name);
    }
    for (const auto& k : Keys::kStringKeys) {
        names.push_back(k.name);
    }
    for (const auto& k : Keys::kDirectIntKeys) {
        names.push_back(k.name);
    }
    EXPECT_EQ(names.size(), 31u);
    // Sorting puts equal names side by side, which adjacent_find needs to see them.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
