// The board screen's pieces on their own: geometry, the designed tile and segments, the pictures,
// and the pooled effects.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board_screen/BoardGeometry.h"
#include "board_screen/TilePictures.h"
#include "economy/MyData.h"
#include "flow/PooledEffects.h"
#include "flow/UIUtils.h"
#include "foundation/PoolsMgr.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "platform/render/Effects.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "puzzle/LLLBox.h"

namespace {

// Built from a path fixed when the test is compiled, so the package is read from the source tree
// whatever the working directory.
const std::string kGame = std::string(PELMORA_SOURCE_ASSETS) + "/ui/Game";

// Gives each test a freshly loaded "Game" package and clears the shared package list and root
// afterwards, since both outlive a single test.
class BoardPieces : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::UIPackage::RemoveAllPackages();
        // Set up before the load, so that anything the load logs becomes a failure in the loop
        // below. A package that loads but complains does not pass.
        engine::LogCapture log;
        ASSERT_NE(ui::UIPackage::AddPackage(kGame), nullptr);
        for (const auto& e : log.Entries()) {
            ADD_FAILURE() << e.text;
        }
    }
    void TearDown() override {
        ui::UIPackage::RemoveAllPackages();
        ui::GRoot::ResetInstance();
    }
};

}  // namespace

// With five columns of size 60 the pitch is 65, so X(n) is 10 + 65 * (n - 1): 10, 75 and 270 for
// columns 1, 2 and 5. Column 0 belongs to the ring outside the board and follows the same rule, 10
// - 65 = -55.
TEST(BoardGeometryTest, CellsAndTheRingFollowTheSizeClass) {
    BoardGeometry g{0, 60, 5, 8};
    EXPECT_EQ(g.X(1), 10);
    EXPECT_EQ(g.X(2), 75);
    EXPECT_EQ(g.X(5), 270);
    EXPECT_EQ(g.Diff(), 65);
    EXPECT_EQ(g.X(0), -55);
    // A line through row 0 runs half a half-cell nearer the board; a step into the ring is
    // three quarters of the pitch.
    EXPECT_EQ(g.LinePoint(2, 0).y, static_cast<float>(g.Y(0) + 45));
    // Column 6 is the ring on the right of a five-column board. Its line point sits 15 short of
    // the cell's middle (30 - 15), towards the board; column 2 in the next check is inside and
    // keeps the middle, 30.
    EXPECT_EQ(g.LinePoint(6, 3).x, static_cast<float>(g.X(6) + 15));
    EXPECT_EQ(g.LinePoint(2, 3).x, static_cast<float>(g.X(2) + 30));
    // Stepping from row 1 out to row 0 gives 65 * 0.75 = 48.75. Only the step that crosses into
    // the ring is shortened.
    EXPECT_FLOAT_EQ(g.StepLength(2, 1, 2, 0), 65 * 0.75f);
    EXPECT_FLOAT_EQ(g.StepLength(2, 0, 3, 0), 65.0f) << "a run along the ring is a full pitch";
    EXPECT_FLOAT_EQ(g.StepLength(1, 1, 2, 1), 65.0f);
    BoardGeometry big{2, 54, 7, 12};
    EXPECT_EQ(big.X(1), 8);
    EXPECT_EQ(big.Diff(), 58);
}

TEST_F(BoardPieces, TheTileHasItsSizesBombLookAndSelection) {
    auto tile = ui::UIPackage::CreateObjectAs<ui::GButton>("Game", "LLLBox");
    ASSERT_NE(tile, nullptr);
    ui::Controller* size = tile->GetController("size");
    ui::Controller* bom = tile->GetController("bomStatus");
    ASSERT_NE(size, nullptr);
    ASSERT_NE(bom, nullptr);
    ASSERT_EQ(size->pageCount(), 3);
    // Indexed by the page of the "size" controller, so the order here must match the order of the
    // pages.
    const float widths[] = {80, 64, 54};
    for (int p = 0; p < 3; ++p) {
        size->selectedIndex(p);
        EXPECT_EQ(tile->width(), widths[p]);
        // The picture stays inside the card on every size.
        ui::GObject* icon = tile->GetChild("icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_LE(icon->x() + icon->width(), tile->width());
    }
    EXPECT_NE(tile->GetProgressBar("bar"), nullptr);
    EXPECT_NE(tile->GetChild("title"), nullptr);
    EXPECT_EQ(bom->pageCount(), 2);
    // A check button: a tap toggles the selected look.
    EXPECT_EQ(tile->mode(), ui::ButtonMode::Check);
    ui::GObject* sel = tile->GetChild("cardSel");
    ASSERT_NE(sel, nullptr);
    // Checked before selecting, so that the next check proves the selection itself turned the look
    // on.
    EXPECT_FALSE(sel->internalVisible());
    tile->selected(true);
    EXPECT_TRUE(sel->internalVisible());
    bom->selectedIndex(1);
    EXPECT_TRUE(tile->GetChild("cardBom")->internalVisible());
}

// Runs the same checks on both segments: "heng" grows in width and "shu" in height, so each
// coordinate below is chosen by h.
TEST_F(BoardPieces, SegmentsGrowFromTheirStartAndTurnAboutIt) {
    for (const char* name : {"heng", "shu"}) {
        auto seg = ui::UIPackage::CreateObjectAs<ui::GComponent>("Game", name);
        ASSERT_NE(seg, nullptr) << name;
        ui::Controller* model = seg->GetController("model");
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->pageCount(), 3);
        const bool h = std::string(name) == "heng";
        seg->SetXY(100, 200);
        if (h) {
            // Going through zero first makes the segment grow from nothing to 130, which would
            // show up any drift of its start.
            seg->width(0);
            seg->width(130);
        } else {
            seg->height(0);
            seg->height(130);
        }
        // The start of the centre line is where it was placed, whatever its length.
        EXPECT_EQ(
            seg->LocalToRoot({h ? 0.0f : seg->width() * 0.5f, h ? seg->height() * 0.5f : 0.0f}).x,
            100);
        // Half a turn about the start at (100, 200) puts the far end on the opposite side: "heng"
        // ends at x = 100 - 130 = -30 with y still 200, "shu" at y = 200 - 130 = 70 with x still
        // 100.
        seg->rotation(180);
        const ui::Vec2 end = seg->LocalToRoot(
            {h ? seg->width() : seg->width() * 0.5f, h ? seg->height() * 0.5f : seg->height()});
        EXPECT_NEAR(end.x, h ? -30 : 100, 0.01) << name;
        EXPECT_NEAR(end.y, h ? 200 : 70, 0.01) << name;
    }
}

TEST_F(BoardPieces, EveryPictureABoardCanAskForExistsAndDraws) {
    render::FontLibrary& fonts = render::FontLibrary::Shared();
    ASSERT_TRUE(fonts.Has(render::Face::Emoji));
    for (int set = 1; set <= LLLBox::kPictureSets; ++set) {
        // Made anew for each set, so pictures must differ within a set while two sets may share
        // one.
        std::set<std::string> seen;
        for (int img = 0; img < LLLBox::kPicturesPerSet; ++img) {
            const std::string url = PictureItem(set, img);
            const auto item = ui::UIPackage::FindItemByURL(url);
            ASSERT_NE(item, nullptr) << url;
            EXPECT_TRUE(seen.insert(item->emoji).second) << url;
            const auto cps = engine::DecodeUtf8(item->emoji);
            ASSERT_FALSE(cps.empty()) << url;
            // Only the first code point is looked up; an emoji made of several is not checked
            // beyond it.
            EXPECT_TRUE(fonts.Provides(render::Face::Emoji, cps.front())) << url;
        }
    }
    render::FontLibrary::Shutdown();
}

TEST(BoardEffectsTest, TheCoinSparkleIsLighterOnOlderSystems) {
    // The change comes between 23 and 24, and -1 falls on the lighter side too.
    EXPECT_EQ(FlyEffect::ResourceFor(-1), "Effect/Min_flareStar");
    EXPECT_EQ(FlyEffect::ResourceFor(23), "Effect/Min_flareStar");
    EXPECT_EQ(FlyEffect::ResourceFor(24), "Effect/flareStar");
}

TEST(BoardEffectsTest, BurstsGoBackToTheirPoolAndAreReusedWithoutReloading) {
    RegisterBoardEffects();
    render::Effects::Clear();
    // Both bursts are taken before either is played, so two are out at once and the single
    // definition load below covers them both.
    auto* a = static_cast<BoxBom*>(PoolsMgr::Get(PoolType::BoxBom));
    auto* b = static_cast<BoxBom*>(PoolsMgr::Get(PoolType::BoxBom));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->SetValue({10, 10}, 60);
    b->SetValue({20, 20}, 60);
    const int loads = render::Effects::DefinitionLoads();
    EXPECT_EQ(loads, 1);
    // The two updates bracket the return: still out at 0.9 s, back in the pool by 1.1 s.
    ui::GRoot::inst().Update(0.9f);
    EXPECT_FALSE(a->_Reseted());
    ui::GRoot::inst().Update(0.2f);
    EXPECT_TRUE(a->_Reseted());
    EXPECT_TRUE(b->_Reseted());
    auto* again = static_cast<BoxBom*>(PoolsMgr::Get(PoolType::BoxBom));
    // Either one will do; the test does not depend on the order in which the pool hands them out.
    EXPECT_TRUE(again == a || again == b);
    // Read before the replay, so the comparison after SetValue covers that call alone.
    const int made = again->instantiations();
    again->SetValue({30, 30}, 60);
    EXPECT_EQ(again->instantiations(), made) << "a reused burst only moves and replays";
    EXPECT_EQ(render::Effects::DefinitionLoads(), loads);
    // A play that outlives an earlier one is not cut short by the earlier return.
    ui::GRoot::inst().Update(0.5f);
    EXPECT_FALSE(again->_Reseted());
    ui::GRoot::inst().Update(0.6f);
    EXPECT_TRUE(again->_Reseted());
    render::Effects::Clear();
    ui::GRoot::ResetInstance();
}

// Each effect stands where its caller names it and at both of its scales. The celebration is
// named with y up, 100 above the board window's origin (100 - WndY), which in the root's
// coordinates is 100 above the window's top: WndY - 100.
TEST(BoardEffectsTest, EffectsStandWhereTheyAreToldAtBothScales) {
    RegisterBoardEffects();
    render::Effects::Clear();
    const float wndX = 20;
    const float wndY = 30;
    LipaoPort port;
    // Passes y = 100 - 30 = 70 measured upwards; the effect is expected at 30 - 100 = -70, the
    // same distance with the sign turned.
    port.SetValue(wndX, 100.0f - wndY, 100, 100);
    auto* fly = static_cast<FlyEffect*>(PoolsMgr::Get(PoolType::FlyEffect));
    ASSERT_NE(fly, nullptr);
    // The two scales differ on purpose, since equal ones would hide a mix-up of width and height.
    fly->SetValue({4, 6}, nullptr, 5, 3);
    struct Case {
        const char* what;
        const render::ParticleEffect* effect;
        float x, y, scaleX, scaleY;
    };
    // The port is not asked for its effect; it is picked out of the live ones by its definition's
    // name.
    const render::ParticleEffect* fireworks = nullptr;
    for (const render::EffectHandle& e : render::Effects::Live()) {
        if (e->effect().def().name == "firework") {
            fireworks = &e->effect();
        }
    }
    ASSERT_NE(fireworks, nullptr);
    ASSERT_TRUE(fly->go());
    const Case cases[] = {
        {"level-cleared fireworks", fireworks, wndX, wndY - 100, 100, 100},
        {"coin sparkle", &fly->go()->effect(), 4, 6, 5, 3},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.effect->x(), c.x) << c.what;
        EXPECT_FLOAT_EQ(c.effect->y(), c.y) << c.what;
        EXPECT_FLOAT_EQ(c.effect->scale(), c.scaleX) << c.what;
        EXPECT_FLOAT_EQ(c.effect->scaleY(), c.scaleY) << c.what;
        // Checks that both scales reach the transform used for drawing: 3 / 5 = 0.6 for the
        // sparkle, 1 for the fireworks.
        EXPECT_FLOAT_EQ(c.effect->Transform().ScaleY() / c.effect->Transform().ScaleX(),
                        c.scaleY / c.scaleX)
            << c.what;
    }
    // Comes after the last use of the cases, which hold plain pointers into the live effects.
    render::Effects::Clear();
    ui::GRoot::ResetInstance();
}

namespace {

// A silent source that keeps one flag and no count. It reports itself as playing until it is
// stopped or the test clears the flag.
class CountingSource : public engine::AudioSource {
  public:
    bool IsPlaying() const override { return playing; }
    bool playing = false;

  protected:
    void StartVoice() override { playing = true; }
    void StopVoice() override { playing = false; }
    void ApplyVolume() override {}
};

}  // namespace

// Ten requests leave three waiting, and the updates work these off. With sound off the waiting
// count still falls to 0, but nothing is played.
TEST(BoardEffectsTest, CollectedStarsSoundAtMostThreeTimesInARow) {
    for (const int sound : {1, 0}) {
        MyData::_Sound = sound;
        StarCollent collect;
        CountingSource source;
        collect.Source(&source);
        for (int i = 0; i < 10; ++i) {
            collect.Play();
        }
        EXPECT_EQ(collect.count(), 3);
        for (int frame = 0; frame < 10; ++frame) {
            collect.Update();
            source.playing = false;  // each play ends before the next frame
        }
        EXPECT_EQ(collect.plays(), sound == 1 ? 3 : 0);
        EXPECT_EQ(collect.count(), 0);
    }
    // The setting is static and the loop leaves it at 0, so it is put back for the tests that
    // follow.
    MyData::_Sound = 1;
}

TEST_F(BoardPieces, ACoinFliesToTheDisplayAndPaysWhenItLands) {
    RegisterBoardEffects();
    ui::GRoot& root = ui::GRoot::inst();
    // The root owns the window; this pointer is only borrowed and is not used again after Dispose
    // below.
    auto* wnd = static_cast<ui::GComponent*>(root.AddChild(std::make_unique<ui::GComponent>()));
    wnd->SetSize(640, 1136);
    int paid = 0;
    UIUtils::ShowCoin([&paid] { ++paid; }, {10, 10}, {300, 40}, wnd);
    EXPECT_FALSE(root.touchable()) << "no taps while the coin flies";
    ASSERT_EQ(wnd->numChildren(), 1);
    // The landing lies between 1.3 s and 1.5 s of flight, and the payment comes with it.
    root.Update(1.3f);
    EXPECT_EQ(paid, 0);
    root.Update(0.2f);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(root.touchable());
    // An update of no length lets the root finish removing the coin without moving time on.
    root.Update(0.0f);
    EXPECT_EQ(wnd->numChildren(), 0) << "the coin is gone";

    // A window that has gone pays at once, without a flight.
    UIUtils::ShowCoin([&paid] { ++paid; }, {10, 10}, {300, 40}, nullptr);
    // Already paid with no update in between, so the callback ran inside ShowCoin.
    EXPECT_EQ(paid, 2);
    EXPECT_TRUE(root.touchable());
    // A window that goes during the flight still pays, once.
    UIUtils::ShowCoin([&paid] { ++paid; }, {10, 10}, {300, 40}, wnd);
    wnd->Dispose();
    // Runs well past the 1.5 s by which a flight has landed, so a second payment would also have
    // shown; the total goes from 2 to exactly 3.
    root.Update(2.0f);
    EXPECT_EQ(paid, 3);
    EXPECT_TRUE(root.touchable());
}
