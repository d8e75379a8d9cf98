// The shop, the online gift and its controller, the rating request and the two help panels, in
// one process: the interface package, the timer manager and the advertising manager on the local
// ad network, on a manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ProcessState.h"
#include "economy/GoodMgr.h"
#include "economy/MyData.h"
#include "economy/OnlineReward.h"
#include "flow/PooledEffects.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "services/AppParam.h"
#include "services/SDKUtils.h"
#include "support/AdsWorld.h"
#include "support/FingerTap.h"
#include "windows/GoodWnd.h"
#include "windows/HelpWindows.h"
#include "windows/OnlineRewradWnd.h"
#include "windows/ScreenSpace.h"
#include "windows/ShopAndGiftsSetup.h"
#include "windows/ShopWnd.h"
#include "windows/WindowOpeners.h"

namespace {

// Fixture for the tests below. Process-wide state is cleared first, then the ad world is built,
// then the hook, components, interface package and windows are set up on top of it. A test
// advances time only through w.Run or w.RunUntil; the destructor takes everything down before the
// next test builds its own world.
class ShopAndGiftTest : public ::testing::Test {
  public:
    // A copy would share neither world nor hooks correctly: w refers to this object's own world,
    // and the loop hook and sound player capture this.
    ShopAndGiftTest(const ShopAndGiftTest&) = delete;
    ShopAndGiftTest& operator=(const ShopAndGiftTest&) = delete;

  protected:
    // A derived fixture's list replaces the default one instead of adding to it, so a fixture that
    // needs the video slot has to name it again.
    explicit ShopAndGiftTest(const std::vector<std::string>& ads = OnlySlots(
                                 {"ads.video1=[\"u/video\"]", "ads.banner_bottom=[\"u/btm\"]"}))
        : world_(std::make_unique<AdsWorld>(ads)), w(*world_) {
        // Each loop frame passes its own delta to the ad network and then to the interface root,
        // so one Run call moves videos, tweens and window delays together. Without this hook both
        // would stand still while the loop runs.
        w.loop.SetToolkitHook([this] {
            const auto dt = static_cast<float>(w.loop.deltaTime());
            sdk::AdNetwork::Update(dt);
            ui::GRoot::inst().Update(dt);
        });
        auto& game = w.loop.CreateObject("game");
        game.AddComponent<Tesk::Time::TimeMgr>();
        game.AddComponent<SDKUtils>(&w.side);
        ui::GRoot::inst().SetScreenSize(640, 1136);
        screen::UpdateOffset(ui::GRoot::inst());
        // EXPECT and not ASSERT: the fatal macros return from the function, which a constructor
        // does not allow.
        EXPECT_NE(ui::UIPackage::AddPackage(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Game"),
                  nullptr);
        WindowBase::SetSoundPlayer([this](const std::string& name) { sounds.push_back(name); });
        InstallShopAndGifts();
        RegisterBoardEffects();
        w.Run(32);
    }
    ~ShopAndGiftTest() override {
        // The player goes first because its lambda captures this and writes to sounds; closing
        // windows must not reach it any more.
        WindowBase::SetSoundPlayer(nullptr);
        ui::GRoot::ResetInstance();
        WindowBase::CollectClosed();
        // Reset by hand so that the world is gone before the process-wide state is cleared. Left
        // to member destruction, it would go only after this body has finished.
        world_.reset();
        WindowOpeners::ResetForTests();
        ResetProcessState();
    }

    // A tap at the middle of the object, through the root, as a finger.
    static void Tap(ui::GObject* target) { testsupport::FingerTap(target); }
    // The background is tapped beside the panel, where a finger would reach it.
    static void Tap(const WindowBase& window, const std::string& path) {
        // The middle of close_panel lies under the window's panel, so a tap there would not land
        // on the background.
        if (path == "close_panel") {
            TapBackground();
            return;
        }
        Tap(ui::Find(window.Wnd, path));
    }
    static void TapBackground() {
        ui::GRoot::inst().TouchBegin(0, {16, 150});
        ui::GRoot::inst().TouchEnd(0, {16, 150});
    }
    // Runs the loop until a video can be watched. The result must be asserted, since a false means
    // that the wait ended without one.
    bool VideoReady() {
        return w.RunUntil([] { return TeskUtilsAds::CanLookVideo(); });
    }
    // Tests for any visible banner at all. That is enough here because the fixture's default list
    // names a single banner slot.
    static bool BottomBannerShown() { return !sdk::AdNetwork::VisibleBanners().empty(); }
    static std::string Text(const WindowBase& window, const std::string& path) {
        auto* field = ui::Find<ui::GTextField>(window.Wnd, path);
        // A missing field yields a readable marker instead of a null dereference, so the
        // comparison fails with the path in its message.
        return field != nullptr ? field->text() : "<missing " + path + ">";
    }

    // The process starts clean: an in-memory store, no windows, no seams.
    struct Reset {
        // Runs before AdsWorld is constructed, because reset_ is declared ahead of world_. The
        // in-memory store has to be open before MyData::Load, so that the wallet is read from it.
        Reset() {
            ResetProcessState();
            WindowOpeners::ResetForTests();
            engine::PlatformStore::OpenInMemory();
            PlayerPrefsMgr::ResetStatics();
            MyData::Load();
        }
    } reset_;
    std::unique_ptr<AdsWorld> world_;
    // Bound to *world_, so it must stay declared after world_. It dangles once the destructor has
    // reset world_.
    AdsWorld& w;
    std::vector<std::string> sounds;
};

// ---- The shop

TEST_F(ShopAndGiftTest, TheShopsVideoPays120OnlyWhenWatchedToItsEnd) {
    struct Case {
        const char* name;
        bool watched;
        int paid;
    };
    // Both rounds share one process and one wallet, so each takes its own balance beforehand and
    // compares only the difference.
    for (const Case& c :
         {Case{"watched", true, ShopWnd::kVideoCoins}, Case{"closed early", false, 0}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(VideoReady());
        const int before = MyData::_CoinNum();
        ASSERT_TRUE(WindowOpeners::Open(WindowOpeners::kShop));
        ShopWnd& shop = ShopWnd::Instance();
        EXPECT_TRUE(WindowLinks::Get().shopOpen());
        // Longer than the half second within which the free button enables once a video is ready.
        w.Run(600);
        ASSERT_TRUE(shop._FreeBtn->enabled());
        Tap(shop._FreeBtn);
        ASSERT_TRUE(sdk::AdNetwork::showing());
        // 15'100 ms carries the video to its reward, while 5'000 ms leaves it short of that;
        // CloseShowing ends it in both rounds.
        w.Run(c.watched ? 15'100 : 5'000);
        ASSERT_TRUE(sdk::AdNetwork::CloseShowing());
        // The coins are paid before they fly and shown when they land.
        w.Run(100);
        EXPECT_EQ(MyData::_CoinNum(), before + c.paid);
        // The wallet and the displayed amount are separate values: 100 ms after the close the
        // wallet already holds the payment while the display still reads the old balance. The
        // display catches up within the next 1'600 ms.
        EXPECT_EQ(MyData::ShownCoins(), before);
        w.Run(1'600);
        EXPECT_EQ(MyData::ShownCoins(), before + c.paid);
        shop.Close();
        w.Run(1'000);
        EXPECT_FALSE(ShopWnd::Exist());
        EXPECT_FALSE(WindowLinks::Get().shopOpen());
    }
}

TEST_F(ShopAndGiftTest, TheBottomBannerHidesWhileTheShopIsOpen) {
    TeskUtilsAds::OnShowBannerBtm();
    // The banner must be seen on screen first; otherwise the check that the shop hides it would
    // pass without proving anything.
    ASSERT_TRUE(w.RunUntil([] { return BottomBannerShown(); }));
    ShopWnd::Instance().Show();
    w.Run(32);
    EXPECT_FALSE(BottomBannerShown());
    Tap(ShopWnd::Instance(), "close_panel");
    w.Run(1'000);
    EXPECT_FALSE(ShopWnd::Exist());
    EXPECT_TRUE(BottomBannerShown());
}

TEST_F(ShopAndGiftTest, AVideoEndingAfterTheShopClosedStillPaysOnce) {
    ASSERT_TRUE(VideoReady());
    ShopWnd& shop = ShopWnd::Instance();
    w.Run(600);
    Tap(shop._FreeBtn);
    w.Run(2'000);
    shop.Close();
    // With the 2'000 ms before the close, the video has run 15'500 ms, past its reward, while the
    // shop has long been closed.
    w.Run(13'500);
    ASSERT_FALSE(ShopWnd::Exist());
    ASSERT_TRUE(sdk::AdNetwork::CloseShowing());
    w.Run(2'000);
    // An exact total, not a difference: the wallet starts at 0, so a second payment would show as
    // twice kVideoCoins.
    EXPECT_EQ(MyData::_CoinNum(), ShopWnd::kVideoCoins);
}

class ShopWithoutVideos : public ShopAndGiftTest {
  protected:
    // The 3'000 ms latency keeps the first video from arriving during the fixture's own 32 ms run,
    // so the test sees the shop while none is ready.
    ShopWithoutVideos()
        : ShopAndGiftTest(OnlySlots({"ads.video1=[\"u/video\"]", "adnet.latency_ms=3000"})) {}
};

TEST_F(ShopWithoutVideos, TheFreeButtonWaitsForAVideoAndEnablesWithinHalfASecond) {
    ShopWnd& shop = ShopWnd::Instance();
    // The line under the offer says which: the next video on its way, or one ready now.
    auto shown = [&shop](const char* name) {
        return ui::Find<ui::GObject>(shop.Wnd, name)->onStageVisible();
    };
    ASSERT_FALSE(TeskUtilsAds::CanLookVideo());
    EXPECT_FALSE(shop._FreeBtn->enabled());
    EXPECT_TRUE(shown("waitLab"));
    EXPECT_FALSE(shown("readyLab"));
    ASSERT_TRUE(VideoReady());
    // The button need not change in the very frame in which the video arrives, so this waits
    // slightly more than the half second allowed.
    w.Run(520);
    EXPECT_TRUE(shop._FreeBtn->enabled());
    EXPECT_TRUE(shown("readyLab"));
    EXPECT_FALSE(shown("waitLab"));
}

// ---- The online gift window

TEST_F(ShopAndGiftTest, TheGiftGrowsBy5From35To60AndAnnouncesTheNextOne) {
    struct Step {
        const char* title;
        int next;
    };
    // Each title is the amount paid now and next the amount announced. The last two rows repeat 60
    // to show that the gift stays at its cap instead of going on to 65.
    const Step steps[] = {{"x35", 40}, {"x40", 45}, {"x45", 50}, {"x50", 55},
                          {"x55", 60}, {"x60", 60}, {"x60", 60}};
    int expected = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.title);
        auto gift = OnlineRewradWnd::Create();
        EXPECT_EQ(Text(*gift, "title"), s.title);
        EXPECT_EQ(Text(*gift, "descLab"),
                  "You can claim " + std::to_string(s.next) + " coins next time!");
        Tap(*gift, "ClaimBtn");
        w.Run(2'000);
        // Drops the leading x and adds the number: the total goes 35, 75, 120 and ends at 345
        // after the seventh gift.
        expected += std::stoi(std::string(s.title).substr(1));
        EXPECT_EQ(MyData::_CoinNum(), expected);
        // The test still holds the gift object; a null Wnd is how it sees that the window itself
        // has closed.
        EXPECT_EQ(gift->Wnd, nullptr);
    }
}

TEST_F(ShopAndGiftTest, EveryWayOfClosingTheGiftPaysThePlainGiftOnce) {
    for (const char* way : {"ClaimBtn", "close_btn", "close_panel"}) {
        SCOPED_TRACE(way);
        // _jiao counts the gifts claimed and sets the size of the next one. Without this reset the
        // second way of closing would pay 40 instead of 35.
        ShopWnd::_jiao = 0;
        const int before = MyData::_CoinNum();
        auto gift = OnlineRewradWnd::Create();
        Tap(*gift, way);
        // Tapping again during the flight (the root takes no touches then) or closing by code
        // pays nothing more.
        gift->Close();
        Tap(*gift, "ClaimBtn");
        w.Run(2'000);
        EXPECT_EQ(MyData::_CoinNum(), before + 35);
        EXPECT_EQ(ShopWnd::_jiao, 1);
        EXPECT_EQ(gift->Wnd, nullptr);
    }
}

TEST_F(ShopAndGiftTest, TheGiftsVideoPaysFourTimesTheGiftOrNothingWhenClosedEarly) {
    struct Case {
        int claimedBefore;
        bool watched;
        int paid;
    };
    // The gift is 35 plus 5 for each earlier claim, at most 60, and the video pays it four times.
    // No claims give 35 x 4 = 140, five give 60 x 4 = 240, and seven are held at 60 and also give
    // 240.
    for (const Case& c :
         {Case{0, true, 140}, Case{5, true, 240}, Case{7, true, 240}, Case{0, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.claimedBefore) + (c.watched ? " watched" : " closed"));
        ShopWnd::_jiao = c.claimedBefore;
        ASSERT_TRUE(VideoReady());
        const int before = MyData::_CoinNum();
        auto gift = OnlineRewradWnd::Create();
        Tap(*gift, "DoubleClaimBtn");
        w.Run(c.watched ? 15'100 : 3'000);
        ASSERT_TRUE(sdk::AdNetwork::CloseShowing());
        w.Run(2'000);
        EXPECT_EQ(MyData::_CoinNum(), before + c.paid);
        // Closed early, the window stays for the plain claim.
        EXPECT_EQ(gift->Wnd == nullptr, c.watched);
    }
}

TEST_F(ShopAndGiftTest, TheGiftsVideoPaysAlsoWhenTheWindowWentMeanwhile) {
    ASSERT_TRUE(VideoReady());
    auto gift = OnlineRewradWnd::Create();
    Tap(*gift, "DoubleClaimBtn");
    w.Run(1'000);
    // Drops the test's handle while the video is still playing. The payment and the claim count
    // must therefore not depend on the window being there when the video ends.
    gift.reset();
    w.Run(14'500);
    ASSERT_TRUE(sdk::AdNetwork::CloseShowing());
    w.Run(100);
    EXPECT_EQ(MyData::_CoinNum(), 140);
    EXPECT_EQ(ShopWnd::_jiao, 1);
}

// ---- The gift button's countdown

class GiftButtonTest : public ShopAndGiftTest {
  protected:
    // The root owns the button after AddChild; the fixture keeps a plain pointer. The clock is set
    // before OnlineReward is made, so its wait counts from kStart. On teardown reward is destroyed
    // first, while the button still exists.
    GiftButtonTest() {
        auto made = ui::UIPackage::CreateObjectAs<ui::GButton>("Game", "BtnGift");
        button = static_cast<ui::GButton*>(ui::GRoot::inst().AddChild(std::move(made)));
        At(kStart);
        reward = std::make_unique<OnlineReward>(button);
    }
    void At(int second) { Tesk::Time::TimeMgr::sTimestamp(second); }
    // The countdown is worked out from the timestamp, not from the 16 passed in, so a single
    // update can jump 899 seconds.
    void UpdateAt(int second) {
        At(second);
        reward->Update(16);
    }
    static constexpr int kStart = 1'700'000'000;
    ui::GButton* button = nullptr;
    std::unique_ptr<OnlineReward> reward;
};

TEST_F(GiftButtonTest, TheLabelReadsHoursMinutesAndSeconds) {
    struct Case {
        int remaining;
        const char* label;
    };
    // Time that has run out or gone negative reads as zero. 549 is 9 x 60 + 9, which checks the
    // padding of both minutes and seconds; 35999 and 36000 lie on either side of the step to
    // two-digit hours.
    for (const Case& c :
         {Case{900, "00:15:00"}, Case{1, "00:00:01"}, Case{9, "00:00:09"}, Case{10, "00:00:10"},
          Case{0, "00:00:00"}, Case{-30, "00:00:00"}, Case{549, "00:09:09"}, Case{3599, "00:59:59"},
          Case{35999, "09:59:59"}, Case{36000, "10:00:00"}}) {
        EXPECT_EQ(OnlineReward::Label(c.remaining), c.label) << c.remaining;
    }
}

TEST_F(GiftButtonTest, CountsFifteenMinutesThenWobblesAndOpensTheGift) {
    ui::Transition* wobble = ui::GetTransition(button, "show");
    ASSERT_NE(wobble, nullptr);
    EXPECT_EQ(button->title(), "00:15:00");
    UpdateAt(kStart + 899);
    EXPECT_EQ(button->title(), "00:00:01");
    EXPECT_FALSE(wobble->isPlaying());
    // Before the time is up a press only sounds.
    sounds.clear();
    Tap(button);
    EXPECT_EQ(sounds, std::vector<std::string>{WindowBase::kButtonSound});
    EXPECT_FALSE(reward->_OnlineRewradWnd);

    UpdateAt(kStart + 900);
    EXPECT_EQ(button->title(), "00:00:00");
    EXPECT_TRUE(wobble->isPlaying());

    // Pressed at minute 20: the window opens and the countdown starts again before any claim.
    UpdateAt(kStart + 1200);
    Tap(button);
    ASSERT_TRUE(reward->_OnlineRewradWnd);
    EXPECT_TRUE(reward->_OnlineRewradWnd->IsOpen());
    reward->Update(16);
    // The new wait runs from the press at 1200 seconds, not from 900 when the old one ended, so
    // the full fifteen minutes are shown again.
    EXPECT_EQ(button->title(), "00:15:00");
    EXPECT_FALSE(wobble->isPlaying());
    // Opening the gift pays nothing; the coins come with a claim in the window.
    EXPECT_EQ(MyData::_CoinNum(), 0);
}

TEST_F(GiftButtonTest, AStartInTheFutureIsOneErrorAndAFreshWait) {
    engine::LogCapture log;
    // The first update finds the start 5'000 seconds ahead, logs the error and restarts the wait
    // at the current second. The second update is therefore an ordinary one: 900 - 1 = 899
    // seconds, or 00:14:59, with no further error.
    reward->_Time = kStart + 5'000;
    UpdateAt(kStart);
    UpdateAt(kStart + 1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("in the future"));
    EXPECT_EQ(button->title(), "00:14:59");
    UpdateAt(kStart + 900);
    EXPECT_EQ(button->title(), "00:00:00");
}

// ---- The rating request

TEST_F(ShopAndGiftTest, TheRatingRequestComesAtThe4th7th10thLevelChangeUntilRated) {
    std::vector<int> shownAt;
    // The window is closed and gone before the next change, so Exist() tells of this change alone.
    // The first request comes at 4 and the following ones every 3 changes.
    for (int change = 1; change <= 13; ++change) {
        WindowLinks::Get().ratingPrompt();
        if (GoodWnd::Exist()) {
            shownAt.push_back(change);
            // Closed without rating: asked again later.
            Tap(GoodWnd::Instance(), "close_btn");
            w.Run(1'000);
            ASSERT_FALSE(GoodWnd::Exist());
        }
    }
    EXPECT_EQ(shownAt, (std::vector<int>{4, 7, 10, 13}));
    EXPECT_EQ(PlayerPrefsMgr::GetInt(Keys::jumpOk), 0);
}

TEST_F(ShopAndGiftTest, RatingOpensTheStoreClosesAMomentLaterAndNeverAsksAgain) {
    for (int i = 0; i < GoodMgr::kFirstPrompt; ++i)
        WindowLinks::Get().ratingPrompt();
    ASSERT_TRUE(GoodWnd::Exist());
    GoodWnd& good = GoodWnd::Instance();
    w.Run(600);
    Tap(good.good_btn);
    EXPECT_EQ(w.host.urls, std::vector<std::string>{"https://pelmora.example/store"});
    // The rating is stored at the tap itself, before the window starts to close.
    EXPECT_EQ(PlayerPrefsMgr::GetInt(Keys::jumpOk), 1);
    w.Run(250);
    EXPECT_FALSE(good.closing());
    w.Run(100);
    // The close begins between 250 and 350 ms after the tap. Exist() is asked first because
    // Instance() would open a new window if the old one were already gone.
    EXPECT_TRUE(!GoodWnd::Exist() || GoodWnd::Instance().closing());
    w.Run(1'000);
    EXPECT_FALSE(GoodWnd::Exist());

    // Never again, in this run or the next.
    for (int i = 0; i < 12; ++i)
        WindowLinks::Get().ratingPrompt();
    // Stands for a new run: the manager's own state is dropped while the stored jumpOk remains,
    // and that alone must hold the request back. Twelve changes would otherwise pass the prompts
    // at 4, 7 and 10.
    GoodMgr::ResetForTests();
    for (int i = 0; i < 12; ++i)
        WindowLinks::Get().ratingPrompt();
    EXPECT_FALSE(GoodWnd::Exist());
}

class RatingWithoutAStorePage : public ShopAndGiftTest {
  protected:
    RatingWithoutAStorePage() : ShopAndGiftTest(OnlySlots({"store.url="})) {}
};

TEST_F(RatingWithoutAStorePage, AStorePageThatDidNotOpenIsNoRating) {
    engine::LogCapture log;
    for (int i = 0; i < GoodMgr::kFirstPrompt; ++i)
        WindowLinks::Get().ratingPrompt();
    ASSERT_TRUE(GoodWnd::Exist());
    w.Run(600);
    Tap(GoodWnd::Instance().good_btn);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("store.url"));
    // A failed opening leaves jumpOk at 0, so the window closes as after a rating but the request
    // returns after kPromptEvery more changes.
    EXPECT_EQ(PlayerPrefsMgr::GetInt(Keys::jumpOk), 0);
    w.Run(1'000);
    EXPECT_FALSE(GoodWnd::Exist());
    for (int i = 0; i < GoodMgr::kPromptEvery; ++i)
        WindowLinks::Get().ratingPrompt();
    EXPECT_TRUE(GoodWnd::Exist()) << "asked again at the next prompt";
}

// ---- A language chosen while they are open

TEST_F(ShopAndGiftTest, TheGiftAndTheShopTakeALanguageChosenWhileTheyAreOpen) {
    auto gift = OnlineRewradWnd::Create();
    ShopWnd& shop = ShopWnd::Instance();
    AppParam::Lge("French");
    // Setting the language comes first, since InitLanguage makes each open window read it anew.
    // The checks cover a text composed with a number, a controller page and a button title.
    for (WindowBase* window : WindowBase::OpenWindows())
        window->InitLanguage();
    EXPECT_EQ(Text(*gift, "descLab"), "La prochaine fois, récupérez 40 pièces !");
    EXPECT_EQ(ui::GetController(shop._FreeItem, "language")->selectedPage(), "French");
    EXPECT_EQ(shop._FreeBtn->title(), "GRATUIT");
}

// ---- The bomb explanation and the help panel

TEST_F(ShopAndGiftTest, TheHelpPanelsOpenByNameAndCloseByButtonOrBackground) {
    struct Case {
        const char* window;
        const char* way;
    };
    for (const Case& c : {Case{"BomTipWnd", "close_btn"}, Case{"BomTipWnd", "close_panel"},
                          Case{"TipsWnd", "close_btn"}, Case{"TipsWnd", "close_panel"}}) {
        SCOPED_TRACE(std::string(c.window) + " " + c.way);
        ASSERT_TRUE(WindowOpeners::Open(c.window));
        // Exist() is static on each window class, so the name from the table has to be mapped to
        // its class here.
        auto exists = [&c] {
            return std::string(c.window) == "TipsWnd" ? TipsWnd::Exist() : BomTipWnd::Exist();
        };
        ASSERT_TRUE(exists());
        w.Run(600);
        if (std::string(c.way) == "close_panel") {
            TapBackground();
        } else {
            // The opener's name is also the name of the window's component under the root, which
            // lets one line serve both windows.
            Tap(ui::Find(ui::GRoot::inst().FindChildAs<ui::GComponent>(c.window), c.way));
        }
        w.Run(1'000);
        EXPECT_FALSE(exists());
    }
}

}  // namespace
