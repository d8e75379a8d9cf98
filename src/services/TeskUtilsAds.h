#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Messages.h"
#include "services/IAds.h"

namespace native {
class NativeSide;
}

// The advertising manager, a component of the scene object "main". Once the device is online it
// starts the SDK and asks the native side for the user's consent ("RequestConsentInfoUpdate",
// answered by the message "OkBack"); with a known answer it builds six slots (top, bottom and big
// banner, two rewarded videos, one interstitial) that keep themselves loaded. Each frame it turns
// what the SDK reported into the callbacks of the windows' requests.
//
// A request's callback hears true when the video paid (or the interstitial was shown), false at
// once when nothing was ready, and false when the video was closed before it paid or an ad failed
// to show. A callback must hold what it needs: the window that asked may have closed meanwhile.
class TeskUtilsAds : public engine::Component, public engine::MessageReceiver {
  public:
    using Callback = std::function<void(bool)>;

    // Seconds away from the app after which a returning player is greeted by an interstitial.
    static constexpr double kReturnSeconds = 10;

    explicit TeskUtilsAds(native::NativeSide* side);

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

    static TeskUtilsAds* inst() { return inst_; }

    static bool CanLookVideo();
    static void OnShowVideo(Callback action);
    static void OnShowInterstitial(Callback action);
    static void OnShowBannerBtm();
    static void BtmBannerDestory();
    static void OnShowBigBanner();
    static void BigBannerDestory();
    static void OnShowTopBanner();
    static void TopBannerDestory();
    // A full-screen ad is on screen now (the game goes on under it).
    static bool IsShowingAd();

    // The consent answer of the native side.
    void OkBack(const std::string& status);
    void CallBack(bool status);

    Callback _CallBack;
    int _IsChildAds = 0;
    std::unique_ptr<BannerMgr> _TopAds, _BtmAds, _BigAds;
    std::unique_ptr<VideoMgr> _VideoAds1, _VideoAds2;
    std::unique_ptr<InterstitialMgr> _InterAds;
    bool isLinkAdsed = false;
    double t = 0;

  private:
    void LinkAds();
    void InitAds();

    static inline TeskUtilsAds* inst_ = nullptr;
    native::NativeSide* side_;
    bool rebuild_ = false;
};
