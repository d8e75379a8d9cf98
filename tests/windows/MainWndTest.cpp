/*
 * Drives the home window, built from the source assets, through its layout, buttons, services and
 * timers. The window, the root and the game controller are shared instances, so SetUp and TearDown
 * both clear state, and a test builds its own window with the first MainWnd::Instance call.
 * Whatever building it reads or calls, such as the notch, the saved level or the sign-in hooks,
 * must be set before that. Two clocks run apart: Frames advances the root, which plays transitions
 * and tweens, while Run moves the game clock and calls the window's Update.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/MyData.h"
#include "flow/GameCtrl.h"
#include "flow/ImgMgr.h"
#include "flow/LLLookCtrl.h"
#include "flow/PooledEffects.h"
#include "flow/UIUtils.h"
#include "foundation/LgeLib.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "services/AppParam.h"
#include "services/SDKUtils.h"
#include "support/FingerTap.h"
#include "support/RecordingTaskCounter.h"
#include "windows/ExitWnd.h"
#include "windows/MainWnd.h"
#include "windows/ScreenSpace.h"
#include "windows/WindowOpeners.h"

namespace {

class MainWndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store is swapped for one in memory before the resets, so that a preference read from
        // here on does not come from disk.
        engine::PlatformStore::OpenInMemory();
        PlayerPrefsMgr::ResetStatics();
        SDKUtils::Reset();
        MyData::ResetForTests();
        GameCtrl::ResetForTests();
        WindowOpeners::ResetForTests();
        ui::GRoot::ResetInstance();
        ui::UIPackage::RemoveAllPackages();
        // A failed ASSERT in SetUp keeps gtest from running the test body, which could build no
        // window without this package.
        ASSERT_NE(ui::UIPackage::AddPackage(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Game"),
                  nullptr);
        // Sizes the new root, so it has to follow ResetInstance. At 640 x 1136 one pixel is one
        // design unit.
        Screen(640, 1136, 0);
        MainWnd::GameClock(0);
        WindowBase::SetSoundPlayer([this](const std::string& name) { sounds.push_back(name); });
    }
    void TearDown() override {
        // The windows go before the package they are built from and the controller they talk to.
        ui::GRoot::ResetInstance();
        WindowBase::CollectClosed();
        // The player set in SetUp captures this fixture, so it must not outlive it.
        WindowBase::SetSoundPlayer(nullptr);
        GameCtrl::ResetForTests();
        ui::UIPackage::RemoveAllPackages();
        WindowOpeners::ResetForTests();
        MyData::ResetForTests();
        SDKUtils::Reset();
        PlayerPrefsMgr::ResetStatics();
        // This static outlives the fixture; a notch left in it would reach other suites in the
        // same process.
        AppParam::FitHeight = 0;
    }
    // The screen as start-up measures it: its size in pixels and the notch.
    void Screen(float w, float h, int fit) {
        ui::GRoot::inst().SetScreenSize(w, h);
        AppParam::FitHeight = fit;
        // The offset depends on both the size and the notch, so it is worked out last.
        screen::UpdateOffset(ui::GRoot::inst());
    }
    // Steps the root at 50 frames a second and leaves the game clock alone. The float sum can add
    // a frame, so don't rely on an exact frame count.
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f)
            ui::GRoot::inst().Update(0.02f);
    }
    void Tap(const std::string& path) {
        ui::GObject* target = ui::Find(MainWnd::Instance().Wnd, path);
        // ASSERT leaves only this helper: with a wrong path the test fails but goes on without the
        // tap.
        ASSERT_NE(target, nullptr) << path;
        testsupport::FingerTap(target);
    }
    // Runs the window's per-frame update over seconds of game clock, as the entry component does.
    static void Run(MainWnd& wnd, float seconds) {
        // Starting from the current clock lets runs add up: 25.9 s and then 0.2 s end at 26.1 s.
        // Counting whole milliseconds keeps rounding errors from piling up over thousands of
        // steps.
        const float start = MainWnd::GameClock();
        for (int ms = 20; ms <= static_cast<int>(seconds * 1000); ms += 20) {
            MainWnd::GameClock(start + static_cast<float>(ms) / 1000);
            wnd.Update(20, 0);
        }
    }
    std::vector<std::string> sounds;
};

// A coin flight ends where GoldPos says inside the layer it flies in: on the icon's middle,
// whatever the screen's size, the letterbox and the notch, and whether it flies in the root or in
// a window placed at the screen offset.
TEST_F(MainWndTest, ACoinFlightLandsOnTheCoinIcon) {
    struct Case {
        float w, h;
        int fit;
    };
    // 1280 x 2272 doubles the design size, while 900 x 1136 is wider in shape and so leaves space
    // at the sides.
    for (const Case c : {Case{640, 1136, 0}, Case{640, 1136, 88}, Case{1280, 2272, 0},
                         Case{1280, 2272, 88}, Case{1080, 1920, 88}, Case{900, 1136, 88}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " notch " +
                     std::to_string(c.fit));
        // Drops the last case's root and windows, so that Instance builds a window for this size
        // and notch.
        ui::GRoot::ResetInstance();
        WindowBase::CollectClosed();
        Screen(c.w, c.h, c.fit);
        MainWnd& wnd = MainWnd::Instance();
        wnd.Show();
        Frames(1.5f);  // the opening animation moves the coin display in
        ui::GObject* icon = ui::Find(wnd._CoinBtn, "icon");
        ASSERT_NE(icon, nullptr);
        const ui::Vec2 iconMiddle = icon->LocalToGlobal({icon->width() / 2, icon->height() / 2});
        // Nothing of the top bar hides under the notch.
        EXPECT_GE(icon->LocalToGlobal({0, 0}).y, static_cast<float>(c.fit));

        // A layer of its own on the root, and one inside a window placed as windows are.
        ui::GRoot& root = ui::GRoot::inst();
        auto* layer = root.Add(std::make_unique<ui::GComponent>());
        layer->SetSize(root.width(), root.height());
        auto* window = root.Add(std::make_unique<ui::GComponent>());
        window->SetPivot(0.5f, 0.5f, true);
        screen::PlaceAtOffset(*window, root);
        for (ui::GComponent* in : {static_cast<ui::GComponent*>(&root), layer, window}) {
            auto* coin = in->Add(std::make_unique<ui::GGraph>());
            coin->SetSize(40, 40);
            // The pivot doubles as the anchor, so xy places the coin's middle, which is {20, 20}
            // inside a 40 x 40 coin.
            coin->SetPivot(0.5f, 0.5f, true);
            // GoldPos answers in the coordinates of the layer it is given; null stands for the
            // root.
            coin->xy(MainWnd::GoldPos(in == &root ? nullptr : in));
            const ui::Vec2 landed = coin->LocalToGlobal({20, 20});
            EXPECT_NEAR(landed.x, iconMiddle.x, 0.01f);
            EXPECT_NEAR(landed.y, iconMiddle.y, 0.01f);
        }
    }
}

// Under a notch the coin display, drawn above every window, moves down while the exit window is
// lifted back clear of the banner: the display hides while the dialog lies over it, shows for a
// flight of coins and the sum they bring, and comes back when the dialog has gone. Without a
// notch nothing changes.
TEST_F(MainWndTest, ADialogLiftedOverTheCoinDisplayHidesItButForCoinFlights) {
    RegisterBoardEffects();
    for (const int fit : {0, 88}) {
        SCOPED_TRACE("notch " + std::to_string(fit));
        ui::GRoot::ResetInstance();
        WindowBase::CollectClosed();
        Screen(640, 1136, fit);
        MainWnd& home = MainWnd::Instance();
        ExitWnd& exit = ExitWnd::Instance();
        Frames(1);
        // One flag serves both passes: without a notch the display shows throughout, with one it
        // shows only for the flight and after the dialog closes.
        const bool covered = fit > 0;
        EXPECT_EQ(home._CoinBtn->visible(), !covered);

        UIUtils::ShowCoin([] {}, {320, 600}, exit.Wnd);
        // The flight is checked under way at 0.5 s and again at 2 s, when the display must have
        // gone back to its earlier state.
        Frames(0.5f);
        EXPECT_TRUE(home._CoinBtn->visible()) << "the coins fly to a display that shows";
        Frames(1.5f);
        EXPECT_EQ(home._CoinBtn->visible(), !covered) << "landed, and the sum seen";

        exit.Close();
        Frames(1);
        EXPECT_FALSE(ExitWnd::Exist());
        EXPECT_TRUE(home._CoinBtn->visible());
    }
}

TEST_F(MainWndTest, TheNotchMovesTheWholeWindowDownByItsHeightInDesignUnits) {
    Screen(1280, 2272, 88);
    EXPECT_FLOAT_EQ(AppParam::offxy.x, 320);
    // The scale is 1280 / 640 = 2, so the notch of 88 pixels is 44 units, added to half the design
    // height. In pixels the window's middle is at 612 x 2 = 1224, and half its height of 2272
    // above that is 88, the top edge checked below.
    EXPECT_FLOAT_EQ(AppParam::offxy.y, 568 + 44);
    MainWnd& wnd = MainWnd::Instance();
    const ui::Vec2 topLeft = wnd.Wnd->LocalToGlobal({0, 0});
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 88);
}

TEST_F(MainWndTest, BuildingItMakesThePuzzleTheGameModeAndShowsTheCoinsAndLevel) {
    MyData::SetCoin(345);
    PlayerPrefsMgr::SetInt("LLKMaxNum", 12);
    AppParam::Lge("English");
    MainWnd& wnd = MainWnd::Instance();
    EXPECT_NE(dynamic_cast<LLLookCtrl*>(&GameCtrl::inst()), nullptr);
    ASSERT_NE(wnd._MaxLabel, nullptr);
    EXPECT_EQ(wnd._MaxLabel->text(), LgeLib::Lv["English"] + "12");
    EXPECT_EQ(wnd._CoinBtn->title(), "345");
    EXPECT_EQ(wnd._CoinBtn->renderLayer(), AppParam::CoinTopLayer);
    EXPECT_EQ(ui::Find(wnd._CoinBtn, "icon")->renderLayer(), AppParam::CoinTopLayer);
    // SetCoin adds to the wallet: 345 + 5 = 350. The open window's button follows without a
    // refresh, whereas the language below is followed by a call to InitLanguage.
    MyData::SetCoin(5);
    EXPECT_EQ(wnd._CoinBtn->title(), "350");

    // The caption follows a change of language.
    AppParam::Lge("French");
    wnd.InitLanguage();
    EXPECT_EQ(wnd._MaxLabel->text(), LgeLib::Lv["French"] + "12");
    EXPECT_EQ(wnd.Wnd->FindController("language")->selectedPage(), "French");
}

TEST_F(MainWndTest, ShowingItWhileItsAnimationPlaysDoesNotRestartIt) {
    MainWnd& wnd = MainWnd::Instance();
    wnd.Show();
    ASSERT_NE(wnd._Show, nullptr);
    EXPECT_TRUE(wnd._Show->isPlaying());
    Frames(0.3f);
    // No frame passes between this reading and the next Show, so a restarted animation would show
    // as a jump in the button's position.
    const ui::Vec2 midway = ui::Find(wnd.Wnd, "imgBtn")->xy();
    wnd.Show();
    EXPECT_EQ(ui::Find(wnd.Wnd, "imgBtn")->xy(), midway);
    Frames(1.5f);
    EXPECT_FALSE(wnd._Show->isPlaying());
    wnd.Show();
    EXPECT_TRUE(wnd._Show->isPlaying());
}

TEST_F(MainWndTest, ButtonsOpenTheirWindowsThroughTheirOpeners) {
    MainWnd& wnd = MainWnd::Instance();
    wnd.Show();
    // Lets the opening animation finish, so the buttons rest in their places before they are
    // tapped.
    Frames(1.5f);
    struct Case {
        const char* button;
        const char* opener;
    };
    const Case cases[] = {
        {"imgBtn", WindowOpeners::kThemes}, {"SettingBtn", WindowOpeners::kSettings},
        {"taskBtn", WindowOpeners::kTasks}, {"exitBtn", WindowOpeners::kExit},
        {"CoinBtn", WindowOpeners::kShop},  {"libaoBtn", WindowOpeners::kOnlineGift},
    };
    // Before the windows exist a tap is a sound and one warning, never a crash.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new capture and a cleared sound list on each pass tie the warning and the single click
        // to this button.
        engine::LogCapture log;
        sounds.clear();
        Tap(c.button);
        EXPECT_EQ(sounds, std::vector<std::string>{"通用按钮"});
        EXPECT_TRUE(log.Contains(std::string(c.opener) + " is not part of this build yet"));
    }
    std::vector<std::string> opened;
    // All openers are set before the first tap, so a button wired to the wrong one records that
    // name instead of just logging a warning.
    for (const Case& c : cases)
        WindowOpeners::Set(c.opener, [&opened, c] { opened.emplace_back(c.opener); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        opened.clear();
        Tap(c.button);
        EXPECT_EQ(opened, std::vector<std::string>{c.opener});
    }
}

TEST_F(MainWndTest, TheLeaderboardOpensOnlyAfterASuccessfulSignIn) {
    HomeServices& services = HomeServices::Get();
    bool answer = false;
    int boards = 0;
    // The hook answers inside the tap itself, so the count can be checked right after it. It reads
    // answer by reference, so changing the variable changes the next sign-in.
    services.interactiveSignIn = [&answer](const HomeServices::SignInCallback& done) {
        done(answer);
    };
    services.showLeaderboard = [&boards] { ++boards; };
    MainWnd::Instance().Show();
    Frames(1.5f);
    Tap("phbBtn");
    EXPECT_EQ(boards, 0);
    answer = true;
    Tap("phbBtn");
    EXPECT_EQ(boards, 1);
}

TEST_F(MainWndTest, PlayStartsTheLevelAndHidesTheHomeScreen) {
    int silent = 0;
    int banners = 0;
    // Both hooks are set before Instance because building the window calls them: the counts are
    // already 1 before Show. This sign-in never answers, and the level must start all the same.
    HomeServices::Get().silentSignIn = [&silent](const HomeServices::SignInCallback&) { ++silent; };
    HomeServices::Get().showBannerBottom = [&banners] { ++banners; };
    MainWnd& wnd = MainWnd::Instance();
    EXPECT_EQ(silent, 1);
    EXPECT_EQ(banners, 1);
    wnd.Show();
    Frames(1.5f);
    // The board screen is not there: the controller runs the level without one.
    Tap("LoginBtn");
    EXPECT_EQ(GameCtrl::inst()._Status, GameTypeStatus::Update);
    EXPECT_FALSE(wnd.Visible());
    // Hidden is not destroyed: the window stays alive during the level and Show brings it back.
    EXPECT_TRUE(MainWnd::Exist());
    wnd.Show();
    EXPECT_TRUE(wnd.Visible());
}

TEST_F(MainWndTest, OnlineMinutesAndThemePulsesFollowTheGameClockShownOrHidden) {
    RecordingTaskCounter tasks;
    MainWnd& wnd = MainWnd::Instance();
    // The pulse falls due at about 26 s, so 25.9 s is just short of it and 0.2 s more is past it.
    Run(wnd, 25.9f);
    EXPECT_FALSE(ui::GTween::IsTweening(wnd._imgBtn));
    Run(wnd, 0.2f);
    EXPECT_TRUE(ui::GTween::IsTweening(wnd._imgBtn));
    EXPECT_EQ(wnd._imgBtn->pivotX(), 0.5f) << "the pulse swells about the button's middle";
    EXPECT_TRUE(tasks.events.empty());

    // Three minutes in the app, most of them in a level with the home screen hidden.
    Run(wnd, 40);
    wnd.Hide();
    // 25.9 + 0.2 + 40 + 114 makes 180.1 s, just over three minutes. The window is hidden from 66.1
    // s on, so counting that stopped with Hide would give fewer than three events.
    Run(wnd, 114);
    const std::vector<RecordingTaskCounter::Event> three(3, {TaskType::ONLINE_TIME, 1, false});
    EXPECT_EQ(tasks.events, three);
}

// The pulse: a tenth larger in half a second and back, twice, then still.
TEST_F(MainWndTest, TheThemePulseSwellsATenthTwiceInTwoSeconds) {
    MainWnd& wnd = MainWnd::Instance();
    // One step past 26 s. Run does not advance tweens, so the pulse is still at its very start
    // when the steps below begin.
    Run(wnd, 26.02f);
    ASSERT_TRUE(ui::GTween::IsTweening(wnd._imgBtn));
    const auto advance = [](int ms) {
        // Only whole steps of 20 ms count: 250 ms gives 12 of them, or 240 ms. The checks
        // therefore fall at 500, 740, 980 and 1480 ms, slightly early, which the tolerance of 0.01
        // has to cover.
        for (int t = 20; t <= ms; t += 20) {
            ui::GRoot::inst().Update(0.02f);
        }
    };
    struct Step {
        int ms;  // since the previous step
        float scale;
    };
    for (const Step step : {Step{500, 1.1f}, Step{250, 1.05f}, Step{250, 1.0f}, Step{500, 1.1f}}) {
        advance(step.ms);
        EXPECT_NEAR(wnd._imgBtn->scaleX(), step.scale, 0.01f);
        EXPECT_NEAR(wnd._imgBtn->scaleY(), step.scale, 0.01f);
    }
    // 35 more steps bring the total to 2180 ms, past the end of the two seconds.
    advance(700);
    EXPECT_FALSE(ui::GTween::IsTweening(wnd._imgBtn));
    EXPECT_EQ(wnd._imgBtn->scale(), (ui::Vec2{1, 1}));
}

TEST_F(MainWndTest, TheTaskButtonShowsTheRedDotOfTheTasks) {
    MainWnd& wnd = MainWnd::Instance();
    ASSERT_NE(wnd._Red, nullptr);
    EXPECT_EQ(wnd._Red->selectedIndex(), 0);
    bool red = true;
    HomeServices::Get().taskRedDot = [&red] { return red; };
    // The game clock stands still here, so the dot must be asked for in Update itself and not wait
    // for a timer; it has to go off again as well as on.
    wnd.Update(16, 0);
    EXPECT_EQ(wnd._Red->selectedIndex(), 1);
    red = false;
    wnd.Update(16, 0);
    EXPECT_EQ(wnd._Red->selectedIndex(), 0);
}

TEST_F(MainWndTest, TheOnlineRewardControllerGetsTheGiftButtonAndTheFrameTime) {
    // The window owns the object it gets, so the total lives in the test and is reached by
    // reference.
    struct Reward : IOnlineReward {
        explicit Reward(int& total) : total(total) {}
        void Update(int t1) override { total += t1; }
        int& total;
    };
    int total = 0;
    ui::GButton* button = nullptr;
    HomeServices::Get().onlineReward = [&](ui::GButton* gift) {
        button = gift;
        return std::make_unique<Reward>(total);
    };
    MainWnd& wnd = MainWnd::Instance();
    EXPECT_EQ(button, ui::Find(wnd.Wnd, "libaoBtn"));
    wnd.Update(16, 0);
    wnd.Update(17, 0);
    // 16 + 17 = 33: each frame's time arrives once, and a skipped or doubled call would change the
    // sum.
    EXPECT_EQ(total, 33);
}

}  // namespace
