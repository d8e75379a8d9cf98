#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "economy/MyData.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Random.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "services/AppParam.h"
#include "services/SDKUtils.h"
#include "support/FingerTap.h"
#include "support/TempDir.h"
#include "windows/UIBase.h"
#include "windows/WindowOpeners.h"

namespace {

// A package of small windows, one per case of the framework, written by the test so that each
// case shows exactly the parts it is about.
constexpr const char* kAnimations = R"(
  "transitions": [
    {"name": "up_in", "tracks": [{"target": "panel", "prop": "alpha",
      "keys": [{"time": 0, "value": 0, "ease": "linear"}, {"time": 0.2, "value": 1}]}]},
    {"name": "left_in", "tracks": [{"target": "panel", "prop": "alpha",
      "keys": [{"time": 0, "value": 0, "ease": "linear"}, {"time": 0.2, "value": 1}]}]},
    {"name": "down_out", "tracks": [{"target": "panel", "prop": "alpha",
      "keys": [{"time": 0, "value": 1, "ease": "linear"}, {"time": 0.4, "value": 0}]}]},
    {"name": "right_out", "tracks": [{"target": "panel", "prop": "alpha",
      "keys": [{"time": 0, "value": 1, "ease": "linear"}, {"time": 0.4, "value": 0}]}]}
  ])";

std::string Window(const std::string& children, bool animations, const std::string& extra = "") {
    return std::string(R"({"type": "component", "size": [640, 1136], "pivot": [0.5, 0.5],
      "anchor": true,)") +
           extra + R"("children": [)" + children + "]" + (animations ? "," : "") +
           (animations ? kAnimations : "") + "}";
}

constexpr const char* kPanel =
    R"({"type": "graph", "name": "close_panel", "size": [640, 1136], "shape": "rect",
        "fill": "#80000000"},
       {"type": "graph", "name": "panel", "xy": [120, 400], "size": [400, 300], "shape": "rect",
        "fill": "#ffffff"})";
constexpr const char* kDipanel =
    R"({"type": "component", "name": "dipanel", "xy": [120, 400], "size": [400, 300],
        "children": [{"type": "button", "name": "close_btn", "xy": [340, 0], "size": [60, 60],
          "children": [{"type": "graph", "name": "face", "size": [60, 60], "shape": "ellipse",
                        "fill": "#ff0000"}]}]})";
constexpr const char* kPlainButton =
    R"({"type": "button", "name": "okBtn", "xy": [200, 900], "size": [240, 80],
        "children": [{"type": "graph", "name": "face", "size": [240, 80], "shape": "rect",
                      "fill": "#00ff00"}]})";
constexpr const char* kCoin =
    R"({"type": "button", "name": "CoinBtn", "xy": [20, 20], "size": [200, 70],
        "children": [{"type": "text", "name": "title", "size": [200, 70], "text": "0"}]})";

class FramePackage {
  public:
    FramePackage() {
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(dir_.path()) / "components");
        Write("package.json", R"({"name": "FrameTest", "images": []})");
        // Background, close button and animations: the full set.
        Write("components/FullWnd.json",
              Window(std::string(kPanel) + "," + kDipanel + "," + kPlainButton, true));
        // Background and animations, no close button: no opening animation at construction.
        Write("components/PanelWnd.json", Window(kPanel, true));
        // Neither background nor animations.
        Write("components/PlainWnd.json", Window(kPlainButton, false));
        // A close button outside any dipanel, with a coin display and a language switch.
        Write("components/CoinWnd.json",
              Window(std::string(kCoin) + "," + kPlainButton +
                         R"(, {"type": "button", "name": "close_btn", "xy": [560, 20],
                              "size": [60, 60]})",
                     false,
                     R"("controllers": [{"name": "language",
                          "pages": ["English", "French", "Arabic"]}],)"));
    }
    std::string folder() const { return dir_.path(); }

  private:
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_.File(name)) << text;
    }
    testsupport::TempDir dir_{"frame"};
};

// What every test window shares: the test package, and a record of which of the base's steps
// reached the override.
template <class T>
class TestWnd : public UIBase<T> {
  public:
    std::string PkgName() const override { return "FrameTest"; }
    void InitLanguage() override {
        UIBase<T>::InitLanguage();
        // Reached from the base's first step, before the window's own construction.
        languageCalls.emplace_back(constructed ? "after" : "during");
    }
    // close without the button sound of Close, as code inside a window calls it.
    void CloseNow() { this->close(nullptr); }
    std::vector<std::string> languageCalls;
    bool constructed = false;

  protected:
    using UIBase<T>::UIBase;
    void Construct() override { constructed = true; }
};

class FullWnd : public TestWnd<FullWnd> {
  public:
    FullWnd() : TestWnd<FullWnd>("FullWnd") {}
};
class PanelWnd : public TestWnd<PanelWnd> {
  public:
    PanelWnd() : TestWnd<PanelWnd>("PanelWnd") {}
};
class PlainWnd : public TestWnd<PlainWnd> {
  public:
    PlainWnd() : TestWnd<PlainWnd>("PlainWnd") {}
    int oks = 0;

  protected:
    void Construct() override {
        TestWnd<PlainWnd>::Construct();
        ui::Bind(Wnd, "okBtn", [this] { ++oks; });
    }
};
// The result window's case: a background tap must not close it, and it is not batched.
class KeepWnd : public TestWnd<KeepWnd> {
  public:
    KeepWnd() : TestWnd<KeepWnd>("FullWnd") {}
    void ClosePanel() override {}

  protected:
    bool _IsBatching() const override { return false; }
};
// A window with periodic work, as the result and shop windows have.
class TickWnd : public TestWnd<TickWnd> {
  public:
    TickWnd() : TestWnd<TickWnd>("PlainWnd") {}
    void Update(int t1, float t2) override {
        (void)t1;
        (void)t2;
        ++ticks;
    }
    int ticks = 0;

  protected:
    void Construct() override {
        TestWnd<TickWnd>::Construct();
        AddUpdateTimer(500);
    }
};
class CoinWnd : public TestWnd<CoinWnd> {
  public:
    CoinWnd() : TestWnd<CoinWnd>("CoinWnd") {}

  protected:
    void Construct() override {
        TestWnd<CoinWnd>::Construct();
        InitCoin();
    }
};

class UIBaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PlatformStore::OpenInMemory();
        PlayerPrefsMgr::ResetStatics();
        SDKUtils::Reset();
        MyData::ResetForTests();
        WindowOpeners::ResetForTests();
        ui::GRoot::ResetInstance();
        ui::UIPackage::RemoveAllPackages();
        ASSERT_NE(ui::UIPackage::AddPackage(package_.folder()), nullptr);
        AppParam::FitHeight = 0;
        AppParam::offxy = {320, 568};
        WindowBase::SetSoundPlayer([this](const std::string& name) { sounds.push_back(name); });
    }
    void TearDown() override {
        ui::GRoot::ResetInstance();
        WindowBase::CollectClosed();
        WindowBase::SetSoundPlayer(nullptr);
        ui::UIPackage::RemoveAllPackages();
        WindowOpeners::ResetForTests();
        MyData::ResetForTests();
        SDKUtils::Reset();
        PlayerPrefsMgr::ResetStatics();
    }

    ui::GRoot& root() { return ui::GRoot::inst(); }
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f)
            root().Update(0.02f);
    }
    // A finger on the middle of an object, as a player taps.
    void Tap(ui::GObject* target) { testsupport::FingerTap(target); }
    void TapAt(ui::GObject* target, ui::Vec2 local) {
        ASSERT_NE(target, nullptr);
        const ui::Vec2 at = target->LocalToGlobal(local);
        ASSERT_EQ(root().HitTest(at), target);
        root().TouchBegin(0, at);
        root().TouchEnd(0, at);
    }
    static bool Playing(const std::vector<ui::Transition*>& acts, int index) {
        return static_cast<size_t>(index) < acts.size() && acts[index] != nullptr &&
               acts[index]->isPlaying();
    }
    static bool AnyPlaying(const std::vector<ui::Transition*>& acts) {
        return Playing(acts, 0) || Playing(acts, 1);
    }

    FramePackage package_;
    std::vector<std::string> sounds;
};

TEST_F(UIBaseTest, OneInstancePerTypeUntilItHasClosed) {
    EXPECT_FALSE(FullWnd::Exist());
    EXPECT_FALSE(FullWnd::Exist()) << "Exist must not build the window";
    FullWnd& first = FullWnd::Instance();
    EXPECT_EQ(&FullWnd::Instance(), &first);
    EXPECT_TRUE(FullWnd::Exist());
    ASSERT_NE(first.Wnd, nullptr);
    EXPECT_EQ(first.Wnd->name(), "FullWnd");
    EXPECT_EQ(first.Wnd->parent(), &root());
    EXPECT_TRUE(first.Visible());

    first.CloseNow();
    // Still registered while the closing animation runs.
    EXPECT_TRUE(FullWnd::Exist());
    EXPECT_TRUE(first.closing());
    Frames(0.5f);
    EXPECT_FALSE(FullWnd::Exist());
    EXPECT_EQ(root().numChildren(), 0);
    FullWnd& second = FullWnd::Instance();
    EXPECT_NE(second.Wnd, nullptr);
    EXPECT_EQ(root().numChildren(), 1);
}

TEST_F(UIBaseTest, TheBaseStepsReachTheOverridesOfTheWindowBeingBuilt) {
    KeepWnd& keep = KeepWnd::Instance();
    ASSERT_NE(keep.Wnd, nullptr);
    EXPECT_EQ(keep.languageCalls, std::vector<std::string>{"during"});
    EXPECT_TRUE(keep.constructed);
    EXPECT_FALSE(keep.Wnd->batching());

    // The empty ClosePanel of the window holds: its background does not close it.
    TapAt(keep.close_panel, {10, 10});
    Frames(1);
    EXPECT_TRUE(KeepWnd::Exist());
    EXPECT_FALSE(keep.closing());
    EXPECT_TRUE(FullWnd::Instance().Wnd->batching());
}

TEST_F(UIBaseTest, ABackgroundTapClosesAtOnceWithoutASound) {
    FullWnd& wnd = FullWnd::Instance();
    Frames(0.3f);
    sounds.clear();
    // Its corner: the middle is under the panel.
    TapAt(wnd.close_panel, {10, 10});
    EXPECT_TRUE(wnd.closing());
    EXPECT_TRUE(Playing(wnd.close_act, wnd.ran));
    EXPECT_TRUE(sounds.empty());
}

TEST_F(UIBaseTest, TheCloseButtonSoundsAtOnceAndClosesAfterAThirdOfASecond) {
    FullWnd& wnd = FullWnd::Instance();
    ASSERT_NE(wnd.close_btn, nullptr) << "the close button is found inside dipanel";
    Frames(0.3f);
    sounds.clear();
    Tap(wnd.close_btn);
    EXPECT_EQ(sounds, std::vector<std::string>{"通用按钮"});
    Frames(0.25f);
    EXPECT_FALSE(wnd.closing());
    // A second tap during the wait is one more sound, but the window closes once.
    Tap(wnd.close_btn);
    Frames(0.1f);
    EXPECT_TRUE(wnd.closing());
    Frames(1);
    EXPECT_FALSE(FullWnd::Exist());
    EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(UIBaseTest, OpeningAndClosingAnimationsPairUp) {
    // Both pairs come up over a few openings; each closing is the partner of the opening.
    bool seen[2] = {false, false};
    for (int i = 0; i < 12; ++i) {
        FullWnd& wnd = FullWnd::Instance();
        ASSERT_EQ(wnd.show_act.size(), 2u);
        EXPECT_EQ(wnd.show_act[0]->name(), "up_in");
        EXPECT_EQ(wnd.show_act[1]->name(), "left_in");
        EXPECT_EQ(wnd.close_act[0]->name(), "down_out");
        EXPECT_EQ(wnd.close_act[1]->name(), "right_out");
        const int ran = wnd.ran;
        seen[ran] = true;
        EXPECT_TRUE(Playing(wnd.show_act, ran));
        EXPECT_FALSE(Playing(wnd.show_act, 1 - ran));
        Frames(0.3f);
        wnd.CloseNow();
        EXPECT_TRUE(Playing(wnd.close_act, ran));
        EXPECT_FALSE(Playing(wnd.close_act, 1 - ran));
        Frames(0.5f);
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(UIBaseTest, ShowReplaysTheOpeningOnlyAfterHideAndAlwaysBringsToTheTop) {
    FullWnd& full = FullWnd::Instance();
    PlainWnd& plain = PlainWnd::Instance();
    Frames(0.5f);
    sounds.clear();
    ASSERT_EQ(root().GetChildIndex(plain.Wnd), 1);

    full.Show();
    EXPECT_FALSE(AnyPlaying(full.show_act));
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(root().GetChildIndex(full.Wnd), 1);

    full.Hide();
    EXPECT_FALSE(full.Visible());
    EXPECT_TRUE(FullWnd::Exist());
    full.Show();
    EXPECT_TRUE(full.Visible());
    EXPECT_TRUE(Playing(full.show_act, full.ran));
    EXPECT_EQ(sounds, std::vector<std::string>{"界面弹出"});
}

TEST_F(UIBaseTest, WhileAWindowClosesNoWindowTakesTouches) {
    PlainWnd& plain = PlainWnd::Instance();
    FullWnd& full = FullWnd::Instance();
    ui::GObject* ok = ui::Find(plain.Wnd, "okBtn");
    Frames(0.3f);
    full.CloseNow();
    EXPECT_FALSE(root().touchable());
    Tap(ok);
    EXPECT_EQ(plain.oks, 0);
    // A second close during the animation changes nothing.
    full.CloseNow();
    Frames(0.5f);
    EXPECT_FALSE(FullWnd::Exist());
    EXPECT_TRUE(root().touchable());
    Tap(ok);
    EXPECT_EQ(plain.oks, 1);
}

TEST_F(UIBaseTest, OverlappingClosesUnlockWhenTheLastEnds) {
    FullWnd& full = FullWnd::Instance();
    PanelWnd& panel = PanelWnd::Instance();
    Frames(0.3f);
    full.CloseNow();
    Frames(0.2f);
    panel.CloseNow();
    Frames(0.3f);
    EXPECT_FALSE(FullWnd::Exist());
    EXPECT_TRUE(PanelWnd::Exist());
    EXPECT_FALSE(root().touchable());
    Frames(0.3f);
    EXPECT_FALSE(PanelWnd::Exist());
    EXPECT_TRUE(root().touchable());
}

TEST_F(UIBaseTest, AWindowWithoutBackgroundHasNoAnimationsAndClosesAtOnce) {
    PlainWnd& plain = PlainWnd::Instance();
    EXPECT_TRUE(plain.show_act.empty());
    EXPECT_TRUE(plain.close_act.empty());
    EXPECT_EQ(plain.close_panel, nullptr);
    EXPECT_TRUE(sounds.empty()) << "no opening sound without an opening animation";
    plain.Close();
    EXPECT_EQ(sounds, std::vector<std::string>{"通用按钮"});
    EXPECT_TRUE(root().touchable());
    EXPECT_FALSE(PlainWnd::Exist());
    EXPECT_EQ(root().numChildren(), 0);
}

TEST_F(UIBaseTest, ABackgroundWithoutCloseButtonAnimatesOnlyWhenShownAgain) {
    PanelWnd& panel = PanelWnd::Instance();
    ASSERT_EQ(panel.show_act.size(), 2u);
    EXPECT_FALSE(AnyPlaying(panel.show_act));
    EXPECT_TRUE(sounds.empty());
    panel.Hide();
    panel.Show();
    EXPECT_TRUE(AnyPlaying(panel.show_act));
}

TEST_F(UIBaseTest, TheCoinDisplayFollowsTheWalletWhileTheWindowLives) {
    MyData::SetCoin(120);
    CoinWnd& wnd = CoinWnd::Instance();
    ASSERT_NE(wnd._CoinBtn, nullptr);
    EXPECT_EQ(wnd._CoinBtn->title(), "120");
    MyData::SetCoin(30);
    EXPECT_EQ(wnd._CoinBtn->title(), "150");
    wnd.SetGlobalData(7, 99);
    EXPECT_EQ(wnd._CoinBtn->title(), "7");

    // The coin display leads to the shop, through its opener once there is one.
    int shops = 0;
    WindowOpeners::Set(WindowOpeners::kShop, [&shops] { ++shops; });
    sounds.clear();
    Tap(wnd._CoinBtn);
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"通用按钮"});

    // Without a "close_panel" the close button closes without animation, 0.3 s after the tap.
    Tap(wnd.close_btn);
    Frames(0.4f);
    EXPECT_FALSE(CoinWnd::Exist());
    MyData::SetCoin(5);  // reaches no display that has gone

    // A window without a coin display ignores both.
    PlainWnd& plain = PlainWnd::Instance();
    plain.UpdateCoin(3);
    plain.SetGlobalData(3, 0);
    EXPECT_EQ(plain._CoinBtn, nullptr);
}

TEST_F(UIBaseTest, TheLanguageSwitchShowsTheCurrentLanguage) {
    AppParam::Lge("French");
    CoinWnd& wnd = CoinWnd::Instance();
    ui::Controller* language = wnd.Wnd->FindController("language");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->selectedPage(), "French");
    AppParam::Lge("Arabic");
    wnd.Show();
    EXPECT_EQ(language->selectedPage(), "Arabic");

    // A language the design has no page for leaves the page and says so.
    engine::LogCapture log;
    AppParam::Lge("Korean");
    wnd.InitLanguage();
    EXPECT_EQ(language->selectedPage(), "Arabic");
    EXPECT_TRUE(log.Contains("no language page \"Korean\""));
}

TEST_F(UIBaseTest, AWindowOutlivesNothing) {
    // The root going (shutdown, a test) takes the windows with it; their types forget them.
    FullWnd::Instance().CloseNow();
    CoinWnd::Instance();
    EXPECT_FALSE(root().touchable());
    ui::GRoot::ResetInstance();
    EXPECT_FALSE(FullWnd::Exist());
    EXPECT_FALSE(CoinWnd::Exist());
    EXPECT_TRUE(WindowBase::OpenWindows().empty());
    EXPECT_TRUE(root().touchable());
    MyData::SetCoin(1);

    // A window its owner holds (built with Create) is not the registered one, and takes its
    // component with it when the owner lets it go.
    auto owned = PlainWnd::Create();
    EXPECT_FALSE(PlainWnd::Exist());
    EXPECT_EQ(root().numChildren(), 1);
    owned.reset();
    root().Update(0.02f);
    EXPECT_EQ(root().numChildren(), 0);
}

TEST_F(UIBaseTest, AnUpdateTimerRunsWhileTheWindowIsOpenAndNeverAfter) {
    engine::ManualClock clock;
    engine::FrameLoop loop(clock);
    loop.CreateObject("main").AddComponent<Tesk::Time::TimeMgr>();
    const auto frames = [&](int ms) {
        for (int t = 0; t < ms; t += 20) {
            clock.AdvanceMs(20);
            loop.Tick();
            root().Update(0.02f);
        }
    };
    TickWnd& wnd = TickWnd::Instance();
    int* ticks = &wnd.ticks;
    frames(1020);
    EXPECT_EQ(*ticks, 2);
    wnd.Close();
    frames(40);
    EXPECT_FALSE(TickWnd::Exist());
    // The window object is gone now; its timer must not reach it.
    frames(2000);
    EXPECT_EQ(TickWnd::Current(), nullptr);
}

TEST_F(UIBaseTest, AMissingComponentIsOneErrorAndAnInertWindow) {
    class MissingWnd : public TestWnd<MissingWnd> {
      public:
        MissingWnd() : TestWnd<MissingWnd>("NoSuchWnd") {}
    };
    engine::LogCapture log;
    MissingWnd& wnd = MissingWnd::Instance();
    EXPECT_EQ(wnd.Wnd, nullptr);
    EXPECT_FALSE(MissingWnd::Exist());
    wnd.Show();
    wnd.Hide();
    wnd.Close();
    wnd.InitCoin();
    EXPECT_GE(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("NoSuchWnd"));
}

}  // namespace

// A program may end with windows open and nobody resetting them (a crash handler's exit, a tool
// that stops early): the toolkit root tears itself down at exit, and the windows' registry must
// still be there when their components go.
TEST_F(UIBaseTest, AProgramEndingWithWindowsOpenTearsThemDownSoundly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FullWnd::Instance();
            PlainWnd::Instance().Close();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
