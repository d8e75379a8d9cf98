#include "app/AppShell.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include "app/GameServices.h"
#include "app/MainScript.h"
#include "app/ProcessState.h"
#include "app/SaveNotice.h"
#include "app/ShowcaseScene.h"
#include "app/replay/Recorder.h"
#include "app/replay/SessionInput.h"
#include "economy/MyData.h"
#include "economy/TaskMgr.h"
#include "flow/GameCtrl.h"
#include "foundation/FrameCtrl.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/SoundManager.h"
#include "foundation/TimeMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Resources.h"
#include "platform/native/DesktopNative.h"
#include "platform/render/AudioSoundSink.h"
#include "platform/render/Effects.h"
#include "platform/render/TtfTextMetrics.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdViews.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/ToolkitHook.h"
#include "platform/ui/UIPackage.h"
#include "services/AnalyseUtils.h"
#include "services/AppParam.h"
#include "services/DownloadJson.h"
#include "services/LogCollect.h"
#include "services/SDKUtils.h"
#include "services/TeskUtilsAds.h"
#include "windows/UIBase.h"
#include "windows/WindowOpeners.h"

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
    host_ = std::make_unique<native::RecordingHost>();
    native_ = std::make_unique<native::NativeSide>();
    native::RegisterDesktopHandlers(*native_, *host_);
    loop_->SetInputHook([this] { native_->DeliverPending(*loop_, answerRoute_); });
    // The game's own links (the privacy page) go where the native side's do.
    engine::Application::SetUrlHandler([this](const std::string& url) {
        try {
            host_->OpenUrl(url);
        } catch (const std::exception& ex) {
            engine::Log::Error(std::string("App: ") + ex.what());
        }
    });
    // Leaving the game (the exit window) ends the frame loop; the components see the quit.
    engine::Application::SetQuitHandler([this] { loop_->Quit(); });
    ui::InstallToolkitHook(*loop_, [this](float dt) {
        render::Effects::Update(dt);
        engine::Audio::Backend().Advance(dt);
        // The ad network answers loads and runs its countdowns after the game's components.
        sdk::AdNetwork::Update(dt);
        loop_->RequestFrameIn(sdk::AdNetwork::SecondsToNextEvent());
    });
}

AppShell::~AppShell() {
    loop_->Quit();
    sdk::AdNetwork::SetPresenter(nullptr);
    loop_.reset();
    UnplugGameServices();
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

void AppShell::OpenStore() {
    if (storeOpen_) {
        return;
    }
    storeOpen_ = true;
    ownsDataDir_ = options_.dataDir.empty();
    dataDir_ = ownsDataDir_ ? FreshTempFolder() : options_.dataDir;
    if (dataDir_.empty()) {
        engine::Log::Error("App: no data folder; stored values last only for this run");
        engine::PlatformStore::OpenInMemory();
    } else {
        // A store that cannot be written is still the player's: the platform store shows it
        // read-only (or stands in for it in memory) and keeps trying to write it; the save
        // notice of the start scene tells the player. A fresh game never replaces it.
        engine::PlatformStore::Open(dataDir_);
    }
    engine::Application::persistentDataPath(dataDir_);
}

void AppShell::Start() {
    if (started_) {
        return;
    }
    started_ = true;
    OpenStore();
    // Tables, clips, effects, pictures, packages and the configuration all come from this one
    // folder.
    engine::Resources::SetAssetRoot(options_.assets);
    LoadConfiguration();
    ApplyNetworkSetting();
    // A start is a fresh process as far as the cached store is concerned.
    PlayerPrefsMgr::ResetStatics();
    // The long-lived services of the start scene, in their start-up order: the timer manager
    // first, because the others may register timers as they wake.
    engine::SceneObject& services = loop_->CreateObject("main");
    services.AddComponent<Tesk::Time::TimeMgr>();
    services.AddComponent<PlayerPrefsMgr>();
    services.AddComponent<FrameCtrl>();
    // Reads the task table and the stored progress, and takes the counted events from here on.
    services.AddComponent<TaskMgr>();
    // The bridge puts itself on "main" and asks the native side for the notch at once.
    services.AddComponent<SDKUtils>(native_.get());
    // The download service before the log collector, which sends through it.
    services.AddComponent<DownloadJson>();
    services.AddComponent<LogCollect>();
    // Asks for the signature when it starts, after the bridge has woken.
    services.AddComponent<AnalyseUtils>(
        [](AnalyseUtils::TextCallback cb) { SDKUtils::inst().RequestSign(std::move(cb)); });
    // The games service after the tasks, whose achievements it lists.
    PlugGameServices(*loop_, dataDir_);
    // The advertising manager after the bridge: it asks the native side for consent.
    services.AddComponent<TeskUtilsAds>(native_.get());
    HomeServices::Get().showBannerBottom = [] { TeskUtilsAds::OnShowBannerBtm(); };
    ui::GRoot& r = root();
    // Global coordinates are design coordinates; the window letterboxes them onto the screen.
    r.SetScreenSize(ui::GRoot::kDesignWidth, ui::GRoot::kDesignHeight);
    sdk::AdNetwork::SetScreen(r.screenSize().x, r.screenSize().y);
    // The ads draw on the root above the game, in the game's package and language.
    sdk::AdNetwork::SetPresenter(
        std::make_unique<sdk::ToolkitAdPresenter>(r, "Game", [] { return AppParam::Lge(); }));
    r.SetTextMetrics(std::make_shared<render::TtfTextMetrics>());
    auto sink = std::make_shared<render::AudioSoundSink>();
    // Buttons name their sounds as the sound table does; other names are resource paths
    // ("Sound/coin") that the sink finds itself.
    sink->SetNameResolver([](const std::string& name) -> engine::AudioClipPtr {
        const std::string bare = name.rfind("Sound/", 0) == 0 ? name.substr(6) : name;
        return SoundManager::GetClipData(bare);
    });
    r.SetSoundSink(sink);
    if (options_.showcase) {
        BuildShowcase();
    } else {
        // Wakes after the bridge, which then builds the game through it once the screen is
        // measured.
        services.AddComponent<MainScript>();
    }
    services.AddComponent<SaveNotice>(r);
}

void AppShell::SetDesktopHost(std::unique_ptr<native::DesktopHost> host) {
    host_ = std::move(host);
    // The handlers hold the host they were given.
    native_ = std::make_unique<native::NativeSide>();
    native::RegisterDesktopHandlers(*native_, *host_);
}

void AppShell::LoadConfiguration() {
    const std::string& folder = options_.configDir.empty() ? dataDir_ : options_.configDir;
    const std::string user =
        folder.empty() ? std::string() : (std::filesystem::path(folder) / "config.json").string();
    engine::Config::Load(
        (std::filesystem::path(engine::Resources::AssetRoot()) / "config" / "pelmora.json")
            .string(),
        user, options_.config);
}

void AppShell::ApplyNetworkSetting() {
    const std::string network =
        engine::Config::Has("native.network") ? engine::Config::String("native.network") : "";
    if (network.empty()) {
        return;
    }
    if (network != "online" && network != "offline") {
        engine::Log::Error("App: native.network must be online, offline or empty, not \"" +
                           network + "\"; the network is probed");
        return;
    }
    const bool online = network == "online";
    ownsReachability_ = true;
    engine::Application::SetReachabilityProbe([online] {
        return online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                      : engine::NetworkReachability::NotReachable;
    });
}

void AppShell::BuildShowcase() {
    showcase_ = ShowcaseScene::Build(root(), engine::Resources::AssetRoot());
}

void AppShell::Advance(std::int64_t ms, std::int64_t stepMs) {
    if (!manual_) {
        return;
    }
    if (recorder_ == nullptr) {
        loop_->RunForMs(*manual_, ms, stepMs);
        return;
    }
    // The same steps as RunForMs, each frame in the recording.
    stepMs = std::max<std::int64_t>(stepMs, 1);
    for (std::int64_t done = 0; done < ms;) {
        const std::int64_t step = std::min(stepMs, ms - done);
        manual_->AdvanceMs(step);
        recorder_->Frame(step);
        loop_->Tick();
        recorder_->AfterFrame(static_cast<std::int64_t>(loop_->timeMs()));
        done += step;
    }
}

bool AppShell::Input(const replay::Record& input) {
    if (recorder_ != nullptr) {
        recorder_->Input(input);
    }
    return replay::ApplyInput(*this, input);
}

void AppShell::Tap(int touchId, ui::Vec2 at) {
    replay::Record touch;
    touch.type = replay::RecordType::Touch;
    touch.id = touchId;
    touch.x = at.x;
    touch.y = at.y;
    touch.phase = replay::TouchPhase::Begin;
    Input(touch);
    touch.phase = replay::TouchPhase::End;
    Input(touch);
}

bool AppShell::Nav(ui::NavKey key) {
    replay::Record nav;
    nav.type = replay::RecordType::Nav;
    nav.key = static_cast<int>(key);
    return Input(nav);
}
