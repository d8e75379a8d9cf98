/*
 * Exercises particle effects from their JSON definitions through to drawn pixels. A definition is
 * parsed and checked, an instance made from it is played, and repeated updates then emit, age and
 * remove its particles. Definitions, live instances, the asset root, the random generator and the
 * UI root are shared by the process, so the fixture resets them around the tests. Log captures
 * count errors to show that bad input is reported, and how often. The later tests attach effects
 * to UI objects and check their lifetime, their trail and their place in the drawing order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/render/Effects.h"
#include "platform/render/Offscreen.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TreeRenderer.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GRoot.h"
#include "support/TempDir.h"

using render::EffectDef;
using render::Effects;

namespace {

class EffectsTest : public ::testing::Test {
  protected:
    // Clearing the effects also lets a test count definition loads from zero. The fixed seed makes
    // the cosmetic generator give the same sequence in each test.
    void SetUp() override {
        Effects::Clear();
        engine::Resources::Reset();
        engine::Random::Cosmetic().Seed(3);
    }
    void TearDown() override {
        Effects::Clear();
        engine::Resources::Reset();
        ui::GRoot::ResetInstance();
    }
};

}  // namespace

TEST_F(EffectsTest, EveryShippedDefinitionLoads) {
    engine::LogCapture log;
    // The paths are case sensitive on some systems, so the lower-case "effect" of the last one is
    // deliberate input.
    for (const char* path : {"Effect/flareStar", "Effect/Min_flareStar", "Effect/firework",
                             "Effect/BoxBom", "Effect/Bom", "effect/fire_work"}) {
        auto def = Effects::Definition(path);
        ASSERT_NE(def, nullptr) << path;
        EXPECT_FALSE(def->systems.empty()) << path;
    }
    // The star's trail comes from its flare.
    EXPECT_TRUE(Effects::Definition("Effect/flareStar")->trail.has_value());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

// A refused definition gives a null pointer and exactly one error, which names the source and the
// member or problem at fault. One bad member is enough to refuse the whole definition.
TEST_F(EffectsTest, BadDefinitionsLogOnceAndYieldNone) {
    struct Case {
        const char* json;
        const char* fragment;
    } cases[] = {
        {"not json", "malformed"},
        {"{\"systems\": [{\"lifetime\": 0}]}", "lifetime"},
        {"{\"systems\": [{\"speed\": \"fast\"}]}", "speed"},
        {R"({"systems": [{"duration": 1e300}]})", "\"duration\" must be a number"},
        {R"({"systems": [{"size": [1, 1e300]}]})", "\"size\" must be a number or [min, max]"},
        {R"({"systems": [{"gravity": [0]}]})", "\"gravity\" must be [x, y]"},
        {R"({"systems": [{"loop": 1}]})", "\"loop\" must be true or false"},
        {R"({"systems": [5]})", "a system must be an object"},
        {R"({"systems": [{"colorEnd": 5}]})", "\"colorEnd\" must be a colour"},
        {R"({"systems": [], "trail": {"width": 1e40}})", "\"width\" must be a number"},
        {"{}", "systems"},
    };
    // A colour given as a list nested a hundred thousand deep is refused without copying it.
    const std::string deep = R"({"systems": [{"colorStart": )" + std::string(100000, '[') +
                             std::string(100000, ']') + "}]}";
    {
        // Each capture lives in its own scope, so its count covers just the calls made beside it.
        engine::LogCapture log;
        EXPECT_EQ(EffectDef::Parse(deep, "test.json"), nullptr);
        EXPECT_TRUE(log.Contains("\"colorStart\" must be a colour"));
    }
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(EffectDef::Parse(c.json, "test.json"), nullptr) << c.json;
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << c.json;
        EXPECT_TRUE(log.Contains("test.json")) << c.json;
        EXPECT_TRUE(log.Contains(c.fragment)) << c.json;
    }
    {
        testsupport::TempDir dir("effect-big");
        const std::string big = dir.File("big.json");
        // The temporary stream closes at the end of this statement, so the brace is on disk before
        // the file is resized. Growing it to 2097152 bytes puts it over the limit of 1048576
        // without writing that much text.
        std::ofstream(big) << "{";
        std::filesystem::resize_file(big, 2 * 1024 * 1024);
        engine::LogCapture log;
        EXPECT_EQ(EffectDef::Load(big), nullptr);
        EXPECT_TRUE(log.Contains("is larger than 1048576 bytes"));
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    }
    engine::LogCapture log;
    EXPECT_EQ(Effects::Instantiate("Effect/noSuchEffect", nullptr), nullptr);
    EXPECT_EQ(Effects::Instantiate("Effect/noSuchEffect", nullptr), nullptr);
    EXPECT_EQ(Effects::Instantiate("../../etc/passwd", nullptr), nullptr);
    // Three calls give two errors: the repeated name is reported the first time only, and the path
    // that climbs out of the assets adds the second.
    EXPECT_EQ(log.Count(engine::LogType::Error), 2) << "each bad path is reported once";
}

// Numbers an emitter cannot use are clamped with one error naming the file and the member; then
// the emitter runs within its bounds, even through an absurdly long frame.
TEST_F(EffectsTest, OutOfRangeNumbersAreClampedWithOneError) {
    const std::filesystem::path repro =
        std::filesystem::path(PELMORA_SOURCE_ASSETS) / ".." / "tests" / "data" / "repro";
    // Reads the file whole and in binary, so the parser sees its exact bytes.
    auto bytes = [&](const char* file) {
        std::ifstream in(repro / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The expected values show the bounds: maxParticles ends between 1 and 10000, rate between 0
    // and 100000, and a burst at 10000 at most. In the fourth row -5 becomes 1 and -1 becomes 0,
    // hence two errors. The last row sits exactly on the rate limit, so it logs nothing.
    struct Case {
        std::string json;
        const char* error;  // the first error, nullptr for none
        int errors;
        int maxParticles;
        float rate;
        int burst;  // the first burst's count, -1 for none
    } cases[] = {
        {bytes("effect-maxparticles-huge.json"), "\"maxParticles\" 4.444444444444444e+19", 1, 10000,
         0, -1},
        {bytes("effect-burst-count-huge.json"), "\"count\" 1e+20", 1, 100, 0, 10000},
        {bytes("effect-rate-huge.json"), "\"rate\" 8e+55", 1, 100, 100000, -1},
        {R"({"systems":[{"maxParticles":-5,"rate":-1}]})", "\"rate\" -1", 2, 1, 0, -1},
        {R"({"systems":[{"rate":100000,"duration":1e30}]})", nullptr, 0, 100, 100000, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        engine::LogCapture log;
        auto def = EffectDef::Parse(c.json, "repro.json");
        ASSERT_NE(def, nullptr);
        if (c.error != nullptr) {
            EXPECT_TRUE(log.Contains(std::string("Effect: repro.json: ") + c.error))
                << (log.Entries().empty() ? "" : log.Entries()[0].text);
        }
        EXPECT_EQ(log.Count(engine::LogType::Error), c.errors);
        ASSERT_EQ(def->systems.size(), 1u);
        const auto& e = def->systems[0];
        EXPECT_EQ(e.maxParticles, c.maxParticles);
        EXPECT_FLOAT_EQ(e.rate, c.rate);
        if (c.burst >= 0) {
            ASSERT_EQ(e.bursts.size(), 1u);
            EXPECT_EQ(e.bursts[0].count, c.burst);
        }
        render::ParticleSystem system(e);
        system.Play();
        // At a rate of 100000 a one-second step alone asks for 100000 particles where maxParticles
        // may be 100. The count must hold at the cap after each step, not just at the end.
        for (float dt : {0.016f, 1.0f, 1e30f}) {
            system.Update(dt, render::Affine{});
            EXPECT_LE(system.particleCount(), e.maxParticles);
        }
    }
}

TEST_F(EffectsTest, BurstsPlayOutAndReuseDoesNotReloadTheDefinition) {
    auto a = Effects::Instantiate("Effect/BoxBom", nullptr);
    auto b = Effects::Instantiate("Effect/BoxBom", nullptr);
    ASSERT_TRUE(a && b);
    // Both instances share one loaded definition. The second is never played, so it adds nothing
    // to the counts below.
    EXPECT_EQ(Effects::DefinitionLoads(), 1);
    a->SetScale(60);
    a->SetPosition(100, 200);
    a->Play();
    // Play alone is not enough for the count: the burst at time 0 is looked for after the first
    // update.
    Effects::Update(0.016f);
    int count = 0;
    for (auto& s : a->effect().systems()) {
        count += s.particleCount();
    }
    EXPECT_EQ(count, 23) << "22 sparks and one flash";
    // Local particles follow the instance; it is alive until its last particle dies.
    for (int i = 0; i < 30; ++i) {
        Effects::Update(0.016f);
    }
    // By now 31 updates have run, about 0.5 seconds. The 40 that follow bring the total to about
    // 1.14 seconds, past the last particle's life.
    EXPECT_TRUE(a->effect().IsAlive());
    for (int i = 0; i < 40; ++i) {
        Effects::Update(0.016f);
    }
    EXPECT_FALSE(a->effect().IsAlive());
    // Replaying a pooled effect bursts again without loading anything.
    a->Play();
    Effects::Update(0.016f);
    EXPECT_GT(a->effect().systems()[0].particleCount(), 0);
    EXPECT_EQ(Effects::DefinitionLoads(), 1);
}

// The root owns the holder, while the test keeps its own handle to the effect. That handle stays
// usable after the holder is disposed of, which lets the end state be inspected.
TEST_F(EffectsTest, AnEffectDiesWithItsParentAndFollowsItsMoves) {
    ui::GRoot& root = ui::GRoot::inst();
    auto* holder = root.Add(std::make_unique<ui::GComponent>());
    holder->SetSize(100, 100);
    holder->SetXY(300, 400);
    auto fx = Effects::Instantiate("Effect/flareStar", holder);
    ASSERT_NE(fx, nullptr);
    fx->SetScale(4);
    fx->SetPosition(50, 50);
    fx->Play();
    for (int i = 0; i < 10; ++i) {
        Effects::Update(0.016f);
    }
    ASSERT_NE(fx->effect().trail(), nullptr);
    // Moving the parent drags the trail along from where it was.
    holder->SetXY(100, 400);
    for (int i = 0; i < 3; ++i) {
        Effects::Update(0.016f);
    }
    // More than one point means the trail has stretched out instead of restarting at the new
    // place.
    EXPECT_GT(fx->effect().trail()->pointCount(), 1);
    // A replay starts the trail afresh from where the star now is.
    fx->ClearTrail();
    EXPECT_EQ(fx->effect().trail()->pointCount(), 0);

    EXPECT_FALSE(fx->destroyed());
    holder->Dispose();
    // The effect is checked after the root's next update, and the live list after one more effects
    // update, so the test does not require either to change inside Dispose.
    root.Update(0.016f);
    EXPECT_TRUE(fx->destroyed());
    EXPECT_EQ(fx->parent(), nullptr);
    Effects::Update(0.016f);
    EXPECT_TRUE(Effects::Live().empty());
}

TEST_F(EffectsTest, HigherLayersDrawAboveEffects) {
    ui::GRoot& root = ui::GRoot::inst();
    root.SetScreenSize(640, 1136);
    // The coin comes first in the tree, so only its layer can lift it above the effect.
    auto* coin = root.Add(std::make_unique<ui::GGraph>());
    coin->SetSize(40, 40);
    coin->SetXY(300, 300);
    coin->DrawRect(0, ui::Color::Black(), ui::Color{255, 0, 0, 255});
    auto* low = root.Add(std::make_unique<ui::GGraph>());
    low->SetSize(40, 40);
    low->SetXY(300, 300);
    low->DrawRect(0, ui::Color::Black(), ui::Color{0, 0, 255, 255});
    render::Offscreen target(640, 1136);
    ASSERT_TRUE(target.ok());
    // The sampled point is the centre of both squares: 300 + 40 / 2 = 320 on each axis. The mask
    // drops alpha and leaves the plain colour to compare.
    auto draw = [&] {
        target.canvas().BeginFrame(render::Rgba{0, 0, 0, 255});
        render::TreeRenderer::Draw(target.canvas(), root);
        target.SavePng("/dev/null");
        return target.PixelAt(320, 320) & 0xffffffu;
    };
    // A flash of solid white over both, parented to the blue square.
    const testsupport::TempDir fxDir("fx");
    const std::string& dir = fxDir.path();
    // The folder and file name mirror the effect's path, so "Effect/flash" is found once the asset
    // root points here.
    std::filesystem::create_directories(dir + "/Effect");
    // One motionless particle lives for 5 seconds and is white from start to end, so it neither
    // moves off the sampled point nor fades between draws. At size 200 it more than covers the
    // 40-pixel squares.
    std::ofstream(dir + "/Effect/flash.json")
        << "{\"systems\":[{\"bursts\":[{\"time\":0,\"count\":1}],\"speed\":0,\"size\":200,"
           "\"lifetime\":5,\"colorStart\":\"#ffffffff\",\"colorEnd\":\"#ffffffff\","
           "\"sprite\":\"square\"}]}";
    engine::Resources::SetAssetRoot(dir);
    auto fx = Effects::Instantiate("Effect/flash", low);
    ASSERT_NE(fx, nullptr);
    // The position is relative to the parent: 300 + 20 puts the flash on the sampled point.
    fx->SetPosition(20, 20);
    fx->Play();
    Effects::Update(0.016f);
    EXPECT_EQ(draw(), 0xffffffu) << "the effect covers both objects of layer 0";
    coin->renderLayer(render::TreeRenderer::kCoinTopLayer);
    EXPECT_EQ(draw(), 0xff0000u) << "the layer-8 coin draws above the effect";
    low->visible(false);
    // Red is expected here whether or not the flash is still drawn, because the coin lies on top.
    // Hiding the coin next is what reveals that the flash went with its parent.
    EXPECT_EQ(draw(), 0xff0000u);
    coin->visible(false);
    EXPECT_EQ(draw(), 0u) << "an effect hides with its parent";
}
