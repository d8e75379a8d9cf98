#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppShell.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/SoundManager.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Config.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Resources.h"
#include "platform/render/Effects.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/UIPackage.h"
#include "support/TempDir.h"

// The shell runs the toolkit through the loop's toolkit phase: tweens move with the frame time,
// and a touch in progress when the window loses focus never ends in a click.
TEST(AppShellTest, ToolkitRunsInTheLoopAndFocusLossDropsTouches) {
    engine::Log::SetEcho(false);
    const testsupport::TempDir dir("shell");
    AppOptions options;
    options.headless = true;
    options.dataDir = dir.File("data");
    AppShell shell(options, nullptr);
    shell.Start();
    auto* button = shell.root().Add(std::make_unique<ui::GComponent>());
    button->SetSize(100, 100);
    button->TweenMoveX(100, 1.0f).SetEase(ui::EaseType::Linear);
    shell.Advance(500, 16);
    EXPECT_NEAR(button->x(), 50, 1.f);

    int clicks = 0;
    button->onClick().Add([&](ui::EventContext&) { ++clicks; });
    const float x = button->x() + 10;
    shell.root().TouchBegin(0, {x, 10});
    shell.loop().SetFocus(false);
    shell.loop().SetFocus(true);
    shell.root().TouchEnd(0, {x, 10});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(shell.root().touchCount(), 0);
}

// A run without a named data folder starts in a fresh one and leaves nothing behind; a named
// folder stays with its stored values.
TEST(AppShellTest, FreshDataFolderGoesWithTheShellNamedOneStays) {
    engine::Log::SetEcho(false);
    std::string fresh;
    {
        AppShell shell(AppOptions{}, nullptr);
        shell.Start();
        fresh = shell.dataDir();
        ASSERT_FALSE(fresh.empty());
        EXPECT_TRUE(std::filesystem::is_directory(fresh));
    }
    EXPECT_FALSE(std::filesystem::exists(fresh));

    const testsupport::TempDir dir("shell");
    {
        AppOptions options;
        options.dataDir = dir.path();
        AppShell shell(options, nullptr);
        shell.Start();
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

// The shell's start scene carries the timer manager, the store's flusher and the frame-rate
// governor: values reach the file on the 10 s period and at quit, and an untouched screen drops
// to 30 frames per second.
TEST(AppShellTest, StartSceneFlushesTheStoreAndGovernsTheFrameRate) {
    engine::Log::SetEcho(false);
    const testsupport::TempDir dir("shell");
    const std::string file = dir.File(engine::PlatformStore::kFileName);
    AppOptions options;
    options.dataDir = dir.path();
    {
        AppShell shell(options, nullptr);
        shell.Start();
        ASSERT_NE(shell.loop().Find("main"), nullptr);
        shell.Advance(16, 16);
        EXPECT_EQ(shell.loop().targetFrameRate(), 60);

        PlayerPrefsMgr::SetInt("LLKMaxNum", 7);
        shell.Advance(5000, 16);
        EXPECT_EQ(engine::KeyValueStore::Open(file)->GetInt("LLKMaxNum", 0), 0);
        shell.Advance(5500, 16);
        EXPECT_EQ(engine::KeyValueStore::Open(file)->GetInt("LLKMaxNum", 0), 7);

        PlayerPrefsMgr::SetInt("MyDataCoinNum", 450);
        shell.Advance(62000, 16);
        EXPECT_EQ(shell.loop().targetFrameRate(), 30);
        PlayerPrefsMgr::SetInt("MyDataCoinNum", 500);
    }
    EXPECT_EQ(engine::KeyValueStore::Open(file)->GetInt("MyDataCoinNum", 0), 500);
}

// A run given another asset folder reads everything from it: the tables, the clips they name (a
// clip in the folder wins over the one the build generated), the clips buttons name by path, the
// effects and the package.
TEST(AppShellTest, AnotherAssetFolderIsTheOneRootOfEveryResource) {
    namespace fs = std::filesystem;
    engine::Log::SetEcho(false);
    const testsupport::TempDir dir("assets");
    const fs::path assets = dir.File("assets");
    fs::copy(PELMORA_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    fs::create_directories(assets / "Sound");
    const fs::path coin = fs::path(PELMORA_GENERATED_ASSETS) / "Sound" / "coin.wav";
    fs::copy_file(coin, assets / "Sound" / "coin.wav");
    fs::copy_file(coin, assets / "Sound" / "only_here.wav");
    std::ofstream(assets / "tables" / "Sound.txt", std::ios::app) << "\n99\t只在这里\tonly_here\n";
    fs::copy_file(assets / "Effect" / "flareStar.json", assets / "Effect" / "only_here.json");

    SoundManager::Reset();
    render::Effects::Clear();
    engine::Audio::Reset();
    {
        AppOptions options;
        options.assets = assets.string();
        options.showcase = true;
        AppShell shell(options, nullptr);
        shell.Start();
        const auto inFolder = [&](const std::string& file) {
            return file.rfind(assets.string() + "/", 0) == 0;
        };
        EXPECT_EQ(engine::Resources::AssetRoot(), assets.string());
        const auto only = SoundManager::GetClipData("只在这里");
        ASSERT_NE(only, nullptr);
        EXPECT_TRUE(inFolder(only->Path())) << only->Path();
        const auto gold = SoundManager::GetClipData("获得金币");
        ASSERT_NE(gold, nullptr);
        EXPECT_TRUE(inFolder(gold->Path())) << gold->Path();

        shell.root().PlayOneShotSound("Sound/only_here");
        ASSERT_EQ(engine::Audio::Null()->OneShots().size(), 1u);
        EXPECT_TRUE(inFolder(engine::Audio::Null()->OneShots()[0].path));

        EXPECT_NE(render::Effects::Instantiate("Effect/only_here", nullptr), nullptr);
        ASSERT_NE(shell.showcase(), nullptr);
        ASSERT_NE(ui::UIPackage::GetByName("Showcase"), nullptr);
        EXPECT_TRUE(inFolder(ui::UIPackage::GetByName("Showcase")->directory()));
    }
    SoundManager::Reset();
    render::Effects::Clear();
    engine::Audio::Reset();
    engine::Resources::Reset();
}

// The player's own settings come from the configuration folder when one is named, and from the
// data folder otherwise.
TEST(AppShellTest, ThePlayersSettingsComeFromTheConfigurationFolder) {
    engine::Log::SetEcho(false);
    const testsupport::TempDir dir("shell-config");
    std::filesystem::create_directories(dir.File("config"));
    std::ofstream(dir.File("config/config.json")) << R"({"store.url":"https://shop.example/c"})";
    std::filesystem::create_directories(dir.File("data"));
    std::ofstream(dir.File("data/config.json")) << R"({"store.url":"https://shop.example/d"})";
    for (const bool named : {true, false}) {
        AppOptions options;
        options.showcase = true;
        options.dataDir = dir.File("data");
        options.configDir = named ? dir.File("config") : std::string();
        AppShell shell(options, nullptr);
        shell.Start();
        EXPECT_EQ(engine::Config::String("store.url"),
                  named ? "https://shop.example/c" : "https://shop.example/d");
    }
}
