#include "app/AppShell.h"

#include <filesystem>
#include <random>

#include "app/ProcessState.h"
#include "app/ShowcaseScene.h"
#include "foundation/FrameCtrl.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/SoundManager.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/render/AudioSoundSink.h"
#include "platform/render/Effects.h"
#include "platform/render/TtfTextMetrics.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/ToolkitHook.h"
#include "platform/ui/UIPackage.h"

namespace {

std::string FreshTempFolder() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const auto dir = base / ("pelmora-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec)) {
            return dir.string();
        }
    }
    return {};
}

}  // namespace

AppShell::AppShell(AppOptions options, engine::Clock* realClock) : options_(std::move(options)) {
    if (realClock == nullptr) {
        manual_ = std::make_unique<engine::ManualClock>();
        realClock = manual_.get();
    }
    loop_ = std::make_unique<engine::FrameLoop>(*realClock);
    ui::InstallToolkitHook(*loop_, [](float dt) {
        render::Effects::Update(dt);
        engine::Audio::Backend().Advance(dt);
    });
}

AppShell::~AppShell() {
    loop_->Quit();
    loop_.reset();
    ResetProcessState();
    // A folder made for this run alone goes with it; a named one is the caller's.
    if (ownsDataDir_ && !dataDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

ui::GRoot& AppShell::root() {
    return ui::GRoot::inst();
}

void AppShell::Start() {
    if (started_) {
        return;
    }
    started_ = true;
    ownsDataDir_ = options_.dataDir.empty();
    dataDir_ = ownsDataDir_ ? FreshTempFolder() : options_.dataDir;
    if (dataDir_.empty() || !engine::PlatformStore::Open(dataDir_)) {
        engine::Log::Error("App: no data folder; stored values last only for this run");
        engine::PlatformStore::OpenInMemory();
    }
    engine::Application::persistentDataPath(dataDir_);
    // A start is a fresh process as far as the cached store is concerned.
    PlayerPrefsMgr::ResetStatics();
    // The long-lived services of the start scene, in their start-up order: the timer manager
    // first, because the others may register timers as they wake.
    engine::SceneObject& services = loop_->CreateObject("main");
    services.AddComponent<Tesk::Time::TimeMgr>();
    services.AddComponent<PlayerPrefsMgr>();
    services.AddComponent<FrameCtrl>();
    render::Effects::SetAssetRoot(options_.assets);
    ui::GRoot& r = root();
    // Global coordinates are design coordinates; the window letterboxes them onto the screen.
    r.SetScreenSize(ui::GRoot::kDesignWidth, ui::GRoot::kDesignHeight);
    r.SetTextMetrics(std::make_shared<render::TtfTextMetrics>());
    auto sink = std::make_shared<render::AudioSoundSink>(options_.assets);
    // Buttons name their sounds as the sound table does.
    sink->SetNameResolver([](const std::string& name) -> engine::AudioClipPtr {
        const std::string bare = name.rfind("Sound/", 0) == 0 ? name.substr(6) : name;
        if (auto clip = SoundManager::GetClipData(bare)) {
            return clip;
        }
        // A resource path of a generated clip ("Sound/coin").
        const std::string file = SoundManager::ClipPath(name);
        std::error_code ec;
        return std::filesystem::is_regular_file(file, ec) ? engine::Audio::Backend().LoadClip(file)
                                                          : nullptr;
    });
    r.SetSoundSink(sink);
    BuildShowcase();
}

void AppShell::BuildShowcase() {
    showcase_ = ShowcaseScene::Build(root(), options_.assets);
}

void AppShell::Advance(std::int64_t ms, std::int64_t stepMs) {
    if (manual_) {
        loop_->RunForMs(*manual_, ms, stepMs);
    }
}
