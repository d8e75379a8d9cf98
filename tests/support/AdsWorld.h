#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Config.h"
#include "platform/engine/FrameLoop.h"
#include "platform/native/DesktopNative.h"
#include "platform/native/NativeSide.h"
#include "platform/sdk/AdNetwork.h"
#include "services/TeskUtilsAds.h"

// The advertising manager on "main" with the desktop's native side and the local ad network,
// on a manual clock: the configuration is the game's defaults with the given overrides.
class AdsWorld {
  public:
    explicit AdsWorld(const std::vector<std::string>& overrides = {}, bool online = true)
        : loop(clock) {
        engine::Config::Load(std::string(PELMORA_SOURCE_ASSETS) + "/config/pelmora.json", "",
                             overrides);
        sdk::AdNetwork::Reset();
        Online(online);
        native::RegisterDesktopHandlers(side, host);
        loop.SetInputHook([this] { side.DeliverPending(loop); });
        loop.SetToolkitHook(
            [this] { sdk::AdNetwork::Update(static_cast<float>(loop.deltaTime())); });
        ads = loop.CreateObject("main").AddComponent<TeskUtilsAds>(&side);
    }
    ~AdsWorld() {
        loop.Quit();
        engine::Application::SetReachabilityProbe(nullptr);
        engine::Config::Reset();
        sdk::AdNetwork::Reset();
    }
    AdsWorld(const AdsWorld&) = delete;
    AdsWorld& operator=(const AdsWorld&) = delete;

    void Online(bool online) {
        engine::Application::SetReachabilityProbe([online] {
            return online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                          : engine::NetworkReachability::NotReachable;
        });
    }
    void Run(std::int64_t ms) { loop.RunForMs(clock, ms, 16); }
    // Runs 16 ms frames until done holds (at most maxMs); whether it held.
    template <class F>
    bool RunUntil(F done, std::int64_t maxMs = 120'000) {
        for (std::int64_t t = 0; t < maxMs && !done(); t += 16) {
            Run(16);
        }
        return done();
    }

    engine::ManualClock clock;
    engine::FrameLoop loop;
    native::RecordingHost host;
    native::NativeSide side;
    TeskUtilsAds* ads = nullptr;
};

// Every slot without identifiers, so a test sees only the slots it configures.
inline std::vector<std::string> OnlySlots(std::vector<std::string> overrides) {
    std::vector<std::string> all{"ads.banner_top=[]",    "ads.banner_bottom=[]",
                                 "ads.banner_big=[]",    "ads.video1=[]",
                                 "ads.video2=[]",        "ads.interstitial=[]",
                                 "adnet.latency_ms=100", "adnet.video_seconds=15"};
    all.insert(all.end(), overrides.begin(), overrides.end());
    return all;
}
