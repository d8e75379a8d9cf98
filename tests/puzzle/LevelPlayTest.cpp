#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "foundation/PlayerPrefsMgr.h"
#include "foundation/PoolsMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/ui/GRoot.h"
#include "puzzle/BomCountdown.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "support/GameWorld.h"
#include "support/RecordingTaskCounter.h"
#include "support/TempDir.h"

namespace {

using Result = RecordingLevelPorts::Result;

// Every column's tiles stand in its bottom rows (or, for up, its top rows), every row's in its
// leftmost (rightmost) columns.
bool Packed(const std::vector<LLLBox*>& box, int w, int h, char side) {
    std::map<int, std::vector<int>> lines;
    for (const LLLBox* b : box) {
        const bool byColumn = side == 'D' || side == 'U';
        lines[byColumn ? b->X : b->Y].push_back(byColumn ? b->Y : b->X);
    }
    // n distinct cells whose lowest is first and whose highest is first + n - 1 leave no room for
    // a gap, so the two ends are enough to check. Three tiles in a column of height 10, packed
    // down, must span rows 8 to 10.
    for (auto& [line, cells] : lines) {
        std::set<int> s(cells.begin(), cells.end());
        const int n = static_cast<int>(s.size());
        const int edge = (side == 'D') ? h : (side == 'R') ? w : 1;
        const int first = (side == 'D' || side == 'R') ? edge - n + 1 : 1;
        if (*s.begin() != first || *s.rbegin() != first + n - 1) {
            return false;
        }
    }
    return true;
}

class LevelPlayTest : public ::testing::Test {
  protected:
    // A fixed seed makes the dealt boards the same in each run, so a failure can be repeated.
    void SetUp() override { engine::Random::InitState(77); }

    // What the pass tool does once paid: forget the board and go on to the next level.
    void Pass() {
        // The board has to be forgotten before the level changes, so that the next level is dealt
        // afresh and no saved tiles or stars are carried into it.
        world.logic().ClearBox();
        world.ctrl->NextLv();
    }

    GameWorld world;
};

TEST_F(LevelPlayTest, AWonLevelScoresStarsPerCellAndShowsTheResultAfterTheDelay) {
    world.ShowLevel(1);
    LLLookLogic& logic = world.logic();
    ASSERT_EQ(logic._Box.size(), 40u);
    // The budget is drawn when the board is dealt, so the test checks its range and afterwards
    // works with the value it got.
    const int budget = logic._AllTime;
    EXPECT_GE(budget, 140000);
    EXPECT_LE(budget, 160000);

    // The clock waits for the first touch.
    world.Run(2000);
    EXPECT_EQ(logic._CurTime, budget);
    EXPECT_EQ(logic._Status, LLKStatus::None);

    int stars = 0;
    while (true) {
        ASSERT_TRUE(world.screen.LinkAnyPair());
        // A link earns one star per cell of its line, both end tiles included, so two neighbouring
        // tiles give the minimum of 2.
        stars += world.screen.lastLine;
        EXPECT_GE(world.screen.lastLine, 2);
        EXPECT_EQ(logic._StarNum, stars);
        // Leave before the clock runs again: the win is noticed by the next clock step, and the
        // checks below need to see that step on its own.
        if (logic._Box.empty()) {
            break;
        }
        world.Run(160);
    }
    // The next clock step finds the board empty.
    world.Run(16);
    ASSERT_EQ(logic._Status, LLKStatus::End);
    EXPECT_EQ(world.ports.touchable, std::vector<bool>{false});
    // The clock stops at the win, so this value is what the result reports, in whole seconds, and
    // what the clock still holds at the end.
    const int left = logic._CurTime;

    // The celebration comes after 1.5 s, the result 4.8 s after the win.
    world.Run(1488);
    // 1488 ms is 93 steps of 16 and falls short of the 1500 ms delay. The next step reaches 1504,
    // the first one past it.
    EXPECT_TRUE(world.ports.fireworks.empty());
    world.Run(16);
    ASSERT_EQ(world.ports.fireworks.size(), 1u);
    EXPECT_EQ(world.ports.fireworks[0], (std::vector<float>{20.0f, 70.0f, 100.0f, 100.0f}));
    EXPECT_EQ(world.ports.sounds, std::vector<std::string>{"跳出LEVELx1"});
    EXPECT_EQ(world.screen.levelUps, 1);

    // 1504 ms have gone by since the win, so this stops at 4784, one step before the result is due
    // at 4800.
    world.Run(4800 - 1504 - 16);
    EXPECT_TRUE(world.ports.results.empty());
    world.Run(16);
    EXPECT_EQ(world.ports.results, (std::vector<Result>{{true, stars, left / 1000}}));
    // Touch was blocked at the moment of the win and is given back together with the result.
    EXPECT_EQ(world.ports.touchable, (std::vector<bool>{false, true}));
    EXPECT_EQ(PlayerPrefsMgr::GetString("BoxData"), "{\"target\":[]}");
    EXPECT_EQ(PlayerPrefsMgr::GetInt("StarNum"), stars);
    EXPECT_EQ(logic._CurTime, left);
}

TEST_F(LevelPlayTest, RunningOutOfTimeOffersARevive) {
    world.ShowLevel(1);
    LLLookLogic& logic = world.logic();
    const int budget = logic._AllTime;
    logic.TouchBox();
    // The extra 100 ms leave room for the step that carries the clock to zero or just below it.
    ASSERT_TRUE(world.RunUntilEnd(budget + 100));
    EXPECT_LE(logic._CurTime, 0);
    ASSERT_EQ(world.ports.offers.size(), 1u);
    EXPECT_FALSE(world.ports.offers[0].isBom);
    EXPECT_EQ(world.ports.offers[0].time, budget);

    // While the offer is open the clock stands still.
    const int atOffer = logic._CurTime;
    world.Run(1000);
    EXPECT_EQ(logic._CurTime, atOffer);

    // Answer(false) takes the revive and play goes on with half the budget; Answer(true) further
    // down turns it down and loses the level.
    world.ports.Answer(false);
    EXPECT_EQ(logic._Status, LLKStatus::Start);
    EXPECT_EQ(logic._CurTime, budget / 2);

    ASSERT_TRUE(world.RunUntilEnd(budget / 2 + 100));
    ASSERT_EQ(world.ports.offers.size(), 2u);
    world.ports.Answer(true);
    // A loss reports no stars and no time left, whatever was earned before.
    EXPECT_EQ(world.ports.results, (std::vector<Result>{{false, 0, 0}}));
    EXPECT_TRUE(logic._Box.empty());
    EXPECT_EQ(PlayerPrefsMgr::GetString("BoxData"), "{\"target\":[]}");

    // The loss leads to a restart of the same level with a full board.
    world.ctrl->ReStart();
    EXPECT_EQ(logic._Box.size(), 40u);
    EXPECT_EQ(logic._Status, LLKStatus::None);
}

TEST_F(LevelPlayTest, AStepThatReachesOrOverrunsTheClockOffersTheRevive) {
    world.ShowLevel(1);
    LLLookLogic& logic = world.logic();
    logic.TouchBox();
    struct Case {
        int left;  // ms on the clock before the step
        int step;
        bool ends;
    };
    std::size_t offers = 0;
    for (const Case c : {Case{300, 320, true}, Case{17, 16, false}, Case{16, 16, true}}) {
        SCOPED_TRACE(c.left);
        logic._CurTime = c.left;
        world.Run(c.step, c.step);
        offers += c.ends ? 1 : 0;
        ASSERT_EQ(world.ports.offers.size(), offers);
        EXPECT_EQ(logic._Status, c.ends ? LLKStatus::End : LLKStatus::Start);
        if (c.ends) {
            world.ports.Answer(false);
            EXPECT_EQ(logic._CurTime, logic._AllTime / 2);
        }
    }
}

TEST_F(LevelPlayTest, ClearingTheBoardInTheLastStepIsAWin) {
    world.ShowLevel(1);
    LLLookLogic& logic = world.logic();
    world.screen.ClearBoard();
    // The step of 320 both overruns the clock, 100 - 320 = -220, and finds the board empty. The
    // empty board has to be tested first, or a finished level would be offered a revive.
    logic._CurTime = 100;
    world.Run(320, 320);
    EXPECT_EQ(logic._Status, LLKStatus::End);
    EXPECT_TRUE(world.ports.offers.empty());
    world.Run(4800, 16);
    ASSERT_EQ(world.ports.results.size(), 1u);
    EXPECT_TRUE(world.ports.results[0].isWin);
    EXPECT_EQ(world.ports.results[0].time, 0);  // -220 ms read as 0 whole seconds
}

// The level number and the theme of a new board come from the progress port.
// The seconds a win holds at once (for a game killed before its result shows) are the ones the
// result shows: whole seconds left when the board was cleared.
TEST_F(LevelPlayTest, AWinHoldsAndShowsTheWholeSecondsLeft) {
    world.ShowLevel(1);
    LLLookLogic& logic = world.logic();
    world.screen.ClearBoard();
    logic._CurTime = 61'016;
    world.Run(16, 16);
    const Result won{true, logic._StarNum, 61};
    EXPECT_EQ(world.ports.held, std::vector<Result>{won});
    world.Run(4800, 16);
    EXPECT_EQ(world.ports.results, std::vector<Result>{won});
}

// A new board fills every cell once, with tiles it gives back to the pool, and picks its
// background: 0 and 1 two boards in five each, 2 to 5 one in twenty each.
TEST_F(LevelPlayTest, ANewBoardFillsItsCellsAndMostlyShowsBackgroundZeroOrOne) {
    world.ShowLevel(1);
    LLLookLogic& logic = world.logic();
    const int w = logic._MaxWidth;
    const int h = logic._MaxHeight;
    constexpr int kBoards = 20000;
    std::map<int, int> backgrounds;
    for (int i = 0; i < kBoards; ++i) {
        std::set<std::pair<int, int>> cells;
        for (LLLBox* b : logic.RandomCreate(false)) {
            EXPECT_TRUE(b->X >= 1 && b->X <= w && b->Y >= 1 && b->Y <= h) << b->X << "," << b->Y;
            cells.insert({b->X, b->Y});
            PoolsMgr::Reset(b);
        }
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(w * h));
        ++backgrounds[logic._BgID];
    }
    // Each board took only the tiles it holds: the pool made no more than the two boards at once.
    EXPECT_LE(PoolsMgr::Inst().Find(PoolType::LLLBox)->CreateCount(), 2 * w * h);
    ASSERT_EQ(backgrounds.size(), 6u);
    for (const auto& [bg, boards] : backgrounds) {
        ASSERT_GE(bg, 0);
        ASSERT_LE(bg, 5);
        EXPECT_NEAR(static_cast<double>(boards) / kBoards, bg < 2 ? 0.4 : 0.05, 0.01) << bg;
    }
}

// The level number and the theme of a new board come from the progress port.
TEST_F(LevelPlayTest, ANewBoardDrawsItsThemeAndCountsItsLevelThroughTheProgressPort) {
    struct Progress : ILevelProgress {
        int MaxLv() const override { return 17; }
        int DrawTheme() override {
            ++draws;
            return 9;
        }
        void CompleteLv(int maxLv) override { counted.push_back(maxLv); }
        int draws = 0;
        std::vector<int> counted;
    } progress;
    PlayerPrefsMgr::SetInt("IsGuide", 1);
    // The stored level differs from the port's 17, so the count of 17 below can come from the port
    // alone.
    PlayerPrefsMgr::SetInt("LLKMaxNum", 2);
    world.StartController();
    LevelPorts ports = world.ports.Ports();
    ports.progress = &progress;
    world.ctrl->SetPorts(ports);
    world.ctrl->Show();
    EXPECT_EQ(progress.draws, 1);
    EXPECT_EQ(progress.counted, std::vector<int>{17});
    ASSERT_FALSE(world.logic()._Box.empty());
    for (const LLLBox* b : world.logic()._Box) {
        EXPECT_EQ(b->_BigImgIndex, 9);
    }
    // progress is a local of this test and is destroyed before the fixture's world, so the
    // controller must let go of the pointer first.
    world.ctrl->SetPorts(world.ports.Ports());
}

TEST_F(LevelPlayTest, WithoutATouchPortTheWinBlocksTheToolkitRoot) {
    world.ShowLevel(1);
    LevelPorts ports = world.ports.Ports();
    // With no root in the ports the controller falls back to the toolkit's shared root, whose
    // touchable flag is checked instead of the recorded calls.
    ports.uiRoot = nullptr;
    world.ctrl->SetPorts(ports);
    world.screen.ClearBoard();
    world.Run(16);
    ASSERT_EQ(world.logic()._Status, LLKStatus::End);
    EXPECT_FALSE(ui::GRoot::inst().touchable());
    world.Run(4800 - 16);
    EXPECT_FALSE(ui::GRoot::inst().touchable());
    world.Run(16);
    ASSERT_EQ(world.ports.results.size(), 1u);
    EXPECT_TRUE(ui::GRoot::inst().touchable());
    // The root is a singleton; dropping it keeps its state from reaching later tests.
    ui::GRoot::ResetInstance();
}

TEST_F(LevelPlayTest, ABombTileArmedOnABombLevelExpires) {
    RecordingTaskCounter tasks;
    world.ShowLevel(3);
    LLLookLogic& logic = world.logic();
    int armed = 0;
    for (const LLLBox* b : logic._Box) {
        // A bomb tile carries its remaining time and its full time. Both start at 100000, and a
        // tile without a bomb has 0 in both.
        if (b->_BomTime > 0) {
            ++armed;
            EXPECT_EQ(b->_BomTime, 100000);
            EXPECT_EQ(b->_maxtime, 100000);
        }
    }
    EXPECT_GE(armed, 1);
    // The last tile must be an ordinary one, because further down the test arms it by hand.
    EXPECT_EQ(logic._Box.back()->_maxtime, 0);
    ASSERT_NE(world.screen.bom.Tile(), nullptr);

    logic.TouchBox();
    ASSERT_TRUE(world.RunUntilEnd(101000));
    ASSERT_EQ(world.ports.offers.size(), 1u);
    EXPECT_TRUE(world.ports.offers[0].isBom);
    EXPECT_EQ(world.ports.offers[0].time, logic._AllTime);
    // A bomb can run out while the level clock still has time left. Taking the revive must leave
    // that clock as it was, unlike a revive after a timeout, which resets it to half the budget.
    const int clock = logic._CurTime;
    EXPECT_GT(clock, 0);
    // Keep the pointer now: the revive detaches the tile from the countdown, but the tile stays on
    // the board and is inspected afterwards.
    LLLBox* spent = world.screen.bom.Tile();
    ASSERT_LT(spent->_BomTime, 0);

    world.ports.Answer(false);
    EXPECT_EQ(logic._Status, LLKStatus::Start);
    EXPECT_EQ(logic._CurTime, clock);
    EXPECT_EQ(world.screen.destroyedBombs, 1);
    EXPECT_EQ(world.screen.bom.Tile(), nullptr);
    EXPECT_EQ(tasks.events.back(), (RecordingTaskCounter::Event{TaskType::CLEAR_BOM, 1, false}));
    // The defused bomb is an ordinary tile, so the board saved from now on resumes.
    EXPECT_EQ(spent->_BomTime, 0);
    EXPECT_EQ(spent->_maxtime, 0);
    std::vector<LLLookLogic::SavedTile> saved;
    std::string why;
    // Writing the board and parsing it back shows that the defused tile is accepted; why holds the
    // reason if the parse refuses.
    EXPECT_TRUE(LLLookLogic::ParseBox(LLLookLogic::BoxJson(logic._Box), logic._MaxWidth,
                                      logic._MaxHeight, saved, why))
        << why;

    // Bomb and clock running out in the same step: the bomb is offered first, the time next.
    logic._Box.back()->_MaxTime(10);
    // Setting the tile's time is not enough: the screen's countdown must be rebuilt around the
    // newly armed tile, or nothing would count it down.
    world.screen.bom = BomCountdown::Of({logic._Box.back()});
    logic._CurTime = 10;
    world.Run(16);
    ASSERT_EQ(world.ports.offers.size(), 2u);
    EXPECT_TRUE(world.ports.offers[1].isBom);
    world.ports.Answer(false);
    // The bomb revive left the spent clock alone, so the very next step finds the level out of
    // time and makes the second offer.
    world.Run(16);
    ASSERT_EQ(world.ports.offers.size(), 3u);
    EXPECT_FALSE(world.ports.offers[2].isBom);
    world.ports.Answer(false);
    EXPECT_EQ(logic._CurTime, logic._AllTime / 2);

    // Declining a bomb revive is a loss.
    logic._Box.front()->_MaxTime(10);
    world.screen.bom = BomCountdown::Of({logic._Box.front()});
    ASSERT_TRUE(world.RunUntilEnd(100));
    ASSERT_TRUE(world.ports.offers.back().isBom);
    world.ports.Answer(true);
    EXPECT_EQ(world.ports.results, (std::vector<Result>{{false, 0, 0}}));
}

TEST_F(LevelPlayTest, TheBombToolRemovesAWholePicture) {
    world.ShowLevel(2);
    LLLookLogic& logic = world.logic();
    // A first link earns some stars, so the later check that the tool adds none compares with a
    // value other than zero.
    ASSERT_TRUE(world.screen.LinkAnyPair());
    const int stars = logic._StarNum;
    std::map<int, int> before;
    for (const LLLBox* b : logic._Box) {
        ++before[b->_ImgIndex];
    }
    const std::size_t count = logic._Box.size();

    logic.Bom();
    ASSERT_EQ(world.screen.bombed.size(), 1u);
    const int removed = world.screen.bombed[0];
    // A picture is dealt on two or four tiles here, and the tool takes them together, so the
    // pictures that stay can still be paired off.
    EXPECT_TRUE(removed == 2 || removed == 4);
    EXPECT_EQ(logic._Box.size(), count - static_cast<std::size_t>(removed));
    std::map<int, int> after;
    for (const LLLBox* b : logic._Box) {
        ++after[b->_ImgIndex];
    }
    int gone = 0;
    for (const auto& [img, n] : before) {
        // Exactly one picture may vanish, with its full count; the others must keep theirs, which
        // rules out a removal spread over several pictures.
        if (!after.contains(img)) {
            ++gone;
            EXPECT_EQ(n, removed);
        } else {
            EXPECT_EQ(after[img], n);
        }
    }
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(logic._StarNum, stars);
    EXPECT_EQ(logic._Status, LLKStatus::Start);
    // The board is saved as part of the removal, so a run ended right after it does not bring the
    // removed tiles back.
    EXPECT_EQ(PlayerPrefsMgr::GetString("BoxData"), LLLookLogic::BoxJson(logic._Box));
}

TEST_F(LevelPlayTest, ShiftRulesFollowTheLinksAndCarryTheirCountAcrossLevels) {
    // Level 6 cycles down, left, up, right on the 6 x 10 board.
    world.ShowLevel(6);
    LLLookLogic& logic = world.logic();
    ASSERT_EQ(logic._MaxWidth, 6);
    ASSERT_EQ(logic._MaxHeight, 10);
    const char cycle[] = {'D', 'L', 'U', 'R', 'D'};
    // Five links go once round the four directions and start over with down, which also checks the
    // wrap.
    for (char side : cycle) {
        ASSERT_TRUE(world.screen.LinkAnyPair());
        EXPECT_TRUE(world.screen.moves.back());
        EXPECT_TRUE(Packed(logic._Box, 6, 10, side)) << side;
    }
    // Five links so far; level 7 has no rule but still counts its links.
    Pass();
    ASSERT_TRUE(world.screen.LinkAnyPair());
    ASSERT_TRUE(world.screen.LinkAnyPair());
    // Level 7 leaves the tiles where they are, so the last move reports no shift.
    EXPECT_FALSE(world.screen.moves.back());
    // Level 8 alternates up and down; with seven links behind its first shift is down, where a
    // fresh count would have started with up.
    Pass();
    ASSERT_EQ(world.ctrl->GetAllPassNum(), 8);
    // With seven links counted, 7 % 2 = 1 picks the second entry of level 8's pair, down; the
    // eighth link wraps round to up.
    ASSERT_TRUE(world.screen.LinkAnyPair());
    EXPECT_TRUE(Packed(logic._Box, 6, 10, 'D'));
    ASSERT_TRUE(world.screen.LinkAnyPair());
    EXPECT_TRUE(Packed(logic._Box, 6, 10, 'U'));
}

TEST_F(LevelPlayTest, ShiftCountStartsTheCycleWhereTheLastLevelLeftIt) {
    // One link on level 5 (up), then level 6 starts its cycle at the second entry (left).
    world.ShowLevel(5);
    ASSERT_TRUE(world.screen.LinkAnyPair());
    EXPECT_TRUE(Packed(world.logic()._Box, 5, 8, 'U'));
    Pass();
    ASSERT_TRUE(world.screen.LinkAnyPair());
    EXPECT_TRUE(Packed(world.logic()._Box, 6, 10, 'L'));
}

TEST_F(LevelPlayTest, RestartKeepsPictureSetAndBackground) {
    world.ShowLevel(2);
    LLLookLogic& logic = world.logic();
    const int bigImg = logic._BigImg;
    const int bg = logic._BgID;
    // Earn stars and use up time first, so that the resets checked below have something to undo.
    ASSERT_TRUE(world.screen.LinkAnyPair());
    ASSERT_TRUE(world.screen.LinkAnyPair());
    logic.TouchBox();
    world.Run(5000);
    // A new draw could hit the old picture set or background by chance; twenty restarts in a row
    // make that unlikely to pass unnoticed.
    for (int i = 0; i < 20; ++i) {
        world.ctrl->ReStart();
        EXPECT_EQ(logic._BigImg, bigImg);
        EXPECT_EQ(logic._BgID, bg);
        EXPECT_EQ(logic._StarNum, 0);
        EXPECT_EQ(logic._Box.size(), 40u);
        EXPECT_EQ(logic._CurTime, logic._AllTime);
        for (const LLLBox* b : logic._Box) {
            EXPECT_EQ(b->_BigImgIndex, bigImg);
        }
    }
}

TEST_F(LevelPlayTest, NextLevelStoresTheNumberAndPicksThePreset) {
    struct Case {
        int level;
        int width, height;
    };
    world.ShowLevel(18);
    for (const Case c :
         {Case{19, 5, 8}, Case{20, 6, 10}, Case{21, 7, 12}, Case{22, 5, 8}, Case{23, 6, 10}}) {
        // Starting from 18, the passes walk through 19 to 23, so the three board sizes come round
        // once and the first two repeat.
        Pass();
        EXPECT_EQ(world.ctrl->GetAllPassNum(), c.level);
        EXPECT_EQ(PlayerPrefsMgr::GetInt("LLKMaxNum"), c.level);
        EXPECT_EQ(world.screen.size, (std::pair<int, int>{c.width, c.height})) << c.level;
        EXPECT_EQ(world.logic()._Box.size(), static_cast<std::size_t>(c.width * c.height));
    }
}

TEST_F(LevelPlayTest, ThePassClearsTheSavedBoard) {
    world.ShowLevel(4);
    LLLookLogic& logic = world.logic();
    ASSERT_TRUE(world.screen.LinkAnyPair());
    ASSERT_GT(PlayerPrefsMgr::GetInt("StarNum"), 0);
    // What the pass tool does once it is paid for.
    logic.ClearBox();
    // ClearBox leaves an empty string, not the empty target list that a finished or lost board
    // leaves behind.
    EXPECT_EQ(PlayerPrefsMgr::GetString("BoxData"), "");
    EXPECT_EQ(PlayerPrefsMgr::GetInt("StarNum"), 0);
    world.ctrl->NextLv();
    EXPECT_EQ(world.ctrl->GetAllPassNum(), 5);
    EXPECT_EQ(logic._Box.size(), 40u);
    EXPECT_EQ(logic._StarNum, 0);
}

TEST_F(LevelPlayTest, PausingStopsTheClockUntilTheNextTouch) {
    world.ShowLevel(1);
    LLLookLogic& logic = world.logic();
    logic.TouchBox();
    world.Run(1600);
    const int t = logic._CurTime;
    // 1600 ms is a whole number of 16 ms steps, so the clock has lost exactly that much.
    EXPECT_EQ(t, logic._AllTime - 1600);
    logic.Stop();
    world.Run(3000);
    EXPECT_EQ(logic._CurTime, t);
    // Stop has no matching resume call: the next touch is what sets the clock going again.
    logic.TouchBox();
    world.Run(160);
    EXPECT_EQ(logic._CurTime, t - 160);
    // Closing the controller stops the clock as well.
    world.ctrl->Close();
    EXPECT_EQ(world.screen.hides, 1);
    world.Run(1000);
    EXPECT_EQ(logic._CurTime, t - 160);
}

TEST_F(LevelPlayTest, CloseAndShowBringsBackTheSavedBoard) {
    world.ShowLevel(2);
    LLLookLogic& logic = world.logic();
    ASSERT_TRUE(world.screen.LinkAnyPair());
    world.Run(3200);
    // A shift is saved with the next move, and the clock with the step before; what comes back
    // is what was saved.
    const std::string saved = PlayerPrefsMgr::GetString("BoxData");
    const int stars = logic._StarNum;
    const int clock = PlayerPrefsMgr::GetInt("BoxCurTime");
    // A step saves the clock before taking its 16 ms off, so the stored value is one step ahead of
    // the live one.
    EXPECT_EQ(clock, logic._CurTime + 16);
    const int bg = logic._BgID;
    world.ctrl->Close();
    world.ctrl->Show();
    // Compare with the stored text and not with the board before closing: level 2 shifts down
    // after a link, and that shift is not saved until the next move.
    EXPECT_EQ(LLLookLogic::BoxJson(logic._Box), saved);
    EXPECT_EQ(logic._StarNum, stars);
    EXPECT_EQ(logic._CurTime, clock);
    EXPECT_EQ(logic._BgID, bg);
    // The status is back at None, so the restored board waits for a touch before its clock runs.
    EXPECT_EQ(logic._Status, LLKStatus::None);
}

TEST_F(LevelPlayTest, TheFirstRunPlaysTheTutorialAndWritesNoBoard) {
    RecordingTaskCounter tasks;
    LLLookCtrl& ctrl = world.StartController();
    EXPECT_TRUE(ctrl.isGuide);
    // Stored only once the tutorial is over, so a run cut short in it plays it again.
    EXPECT_EQ(PlayerPrefsMgr::GetInt("IsGuide"), 0);
    EXPECT_EQ(ctrl.GetAllPassNum(), 1);
    ctrl.Show();
    LLLookLogic& logic = world.logic();
    EXPECT_TRUE(logic.isGuide);
    EXPECT_EQ(logic._Box.size(), 4u);
    EXPECT_TRUE(tasks.levels.empty());
    logic.TouchBox();
    world.Run(5000);
    // The clock stands still in the tutorial even after a touch.
    EXPECT_EQ(logic._CurTime, logic._AllTime);
    EXPECT_EQ(PlayerPrefsMgr::GetString("BoxData"), "");
    // GetInt gives 0 both for a missing key and for a stored 0, so the pool itself is searched to
    // prove that these keys were not written.
    for (const DataKeyInt* e : PlayerPrefsMgr::_PoolKeyInt()) {
        for (const char* key : {"BoxMaxTime", "BoxCurTime", "StarNum", "BgID"}) {
            EXPECT_NE(e->key, key);
        }
    }

    // Three boards, then the tutorial is over and a real board is dealt. The third board's pair
    // has only a three-corner route, which the grid search finds; nothing is saved.
    ctrl.ReStart();
    // Show dealt the first board; these two restarts deal the second and the third.
    ctrl.ReStart();
    EXPECT_TRUE(logic.isGuide);
    ASSERT_EQ(logic._Box.size(), 4u);
    std::vector<Point*> points;
    EXPECT_FALSE(logic.GetLinePoint(logic._Box[1], logic._Box[2], points, false));
    EXPECT_TRUE(logic.CanLLL(logic._Box[1], logic._Box[2], points, true));
    EXPECT_EQ(points.size(), 7u);
    // CanLLL does more than GetLinePoint: once it finds a route it takes the pair off the board.
    EXPECT_EQ(logic._Box.size(), 2u);
    EXPECT_EQ(PlayerPrefsMgr::GetString("BoxData"), "");
    EXPECT_EQ(PlayerPrefsMgr::GetInt("IsGuide"), 0);
    // The fourth request for a tutorial board comes back empty. That ends the tutorial, stores the
    // flag and deals level 1 with saving switched on.
    ctrl.ReStart();
    EXPECT_FALSE(logic.isGuide);
    EXPECT_EQ(PlayerPrefsMgr::GetInt("IsGuide"), 1);
    EXPECT_EQ(logic._Box.size(), 40u);
    EXPECT_EQ(tasks.levels, std::vector<int>{1});
    EXPECT_NE(PlayerPrefsMgr::GetString("BoxData"), "");
}

// The end of the tutorial is written at once: a run killed right after it (no flush on quit)
// does not offer it again.
TEST(LevelPlay, TheEndOfTheTutorialOutlivesARunThatIsKilled) {
    // The directory is declared outside both worlds, so the second run reads the files the first
    // one left.
    const testsupport::TempDir dir("tutorial-end");
    {
        GameWorld world(dir.path());
        LLLookCtrl& ctrl = world.StartController();
        ctrl.Show();
        world.logic()._Step = 4;  // as the skip button leaves it
        ctrl.ReStart();
        ASSERT_FALSE(world.logic().isGuide);
        // Killed: whatever the cache has not written yet is lost.
        PlayerPrefsMgr::ResetStatics();
    }
    GameWorld again(dir.path());
    EXPECT_EQ(PlayerPrefsMgr::GetInt("IsGuide"), 1);
    EXPECT_FALSE(again.StartController().isGuide);
}

TEST_F(LevelPlayTest, DelayedCallsOfAControllerThatIsGoneDoNothing) {
    world.ShowLevel(1);
    world.screen.ClearBoard();
    world.Run(16);
    ASSERT_EQ(world.logic()._Status, LLKStatus::End);
    // The win has scheduled the celebration and the result, and the controller goes away while
    // both are pending. The 6000 ms below run past both delays, 1500 and 4800.
    GameCtrl::ResetForTests();
    world.ctrl = nullptr;
    world.Run(6000);
    EXPECT_TRUE(world.ports.results.empty());
    EXPECT_TRUE(world.ports.fireworks.empty());
}

TEST(LevelPlay, AStoredLevelBelowOneIsPlayedAsLevelOne) {
    for (const int stored : {0, -7}) {
        GameWorld world;  // a new process each time
        PlayerPrefsMgr::SetInt("IsGuide", 1);
        PlayerPrefsMgr::SetInt("LLKMaxNum", stored);
        engine::LogCapture log;
        world.StartController();
        // The bad number is reported once, when the controller starts; the same count after Show
        // proves that it was corrected and not just skipped over.
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << stored;
        EXPECT_TRUE(log.Contains("LLKMaxNum")) << stored;
        world.ctrl->Show();
        EXPECT_EQ(world.ctrl->GetAllPassNum(), 1);
        // Level 1 always shows the first theme.
        EXPECT_EQ(world.logic()._BigImg, 9);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << stored;
    }
}

TEST_F(LevelPlayTest, ThePlaceholderControllerCannotBeShown) {
    GameCtrl::ResetForTests();
    // After a reset inst() still returns an object, which answers 0 for the level but refuses to
    // be shown.
    EXPECT_THROW(GameCtrl::inst().Show(), NotImplementedError);
    EXPECT_EQ(GameCtrl::inst().GetAllPassNum(), 0);
}

TEST(LLLookCtrlPresets, PresetByLevel) {
    struct Case {
        int level;
        int preset;
    };
    for (const Case c :
         {Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{4, 1}, Case{5, 0}, Case{18, 1}, Case{19, 0},
          Case{20, 1}, Case{21, 2}, Case{22, 0}, Case{23, 1}, Case{1000, 0}}) {
        // From level 19 on the listed cases agree with (level - 1) % 3, so 1000 gives 999 % 3 = 0.
        // The lower levels do not follow that formula: 18 would give 2 but has preset 1.
        EXPECT_EQ(LLLookCtrl::PresetIndex(c.level), c.preset) << "level " << c.level;
    }
}

}  // namespace
