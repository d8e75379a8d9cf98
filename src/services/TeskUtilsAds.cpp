/*
 * Drives the game's ads from the first online frame to the answer a window receives. Update calls
 * LinkAds until it has run once, then waits for OkBack to bring a consent answer, which leads to
 * InitAds and the six slots. From then on each frame steps the slots and passes their outcomes to
 * CallBack. The static entry points reach the manager through inst_, so Awake must have run before
 * they can show anything. They share one pending request, _CallBack.
 */
#include "services/TeskUtilsAds.h"

#include <vector>

#include "economy/TaskCounter.h"
#include "platform/engine/Application.h"
#include "platform/engine/CheckedNumber.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/native/DesktopNative.h"
#include "platform/native/NativeSide.h"
#include "platform/sdk/AdNetwork.h"
#include "services/AdsData.h"

// side may be null; LinkAds checks it before asking for consent.
TeskUtilsAds::TeskUtilsAds(native::NativeSide* side) : side_(side) {
    RegisterMessage("OkBack", [this](const std::string& status) { OkBack(status); });
}

void TeskUtilsAds::Awake() {
    inst_ = this;
}

// The check keeps a newer manager in place when an older one is destroyed after the newer one's
// Awake.
void TeskUtilsAds::OnDestroy() {
    if (inst_ == this) {
        inst_ = nullptr;
    }
}

void TeskUtilsAds::LinkAds() {
    if (isLinkAdsed ||
        engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        return;
    }
    // Set before the work starts, so the later calls from Update return at once. Being offline
    // leaves it false, and the next frame tries again.
    isLinkAdsed = true;
    sdk::MobileAds::SetAppPauseOnBackground(true);
    sdk::MobileAds::Initialize([] {
        sdk::Mediation::SetAgeRestrictedUser(true);
        sdk::Mediation::SetHasConsent(true);
        sdk::Mediation::Initialize();
    });
    if (side_ == nullptr) {
        engine::Log::Error("Ads: no native side to ask for consent; no ads are loaded");
        return;
    }
    const std::vector<native::Value> args{AdsData::Publisher(), true, AdsData::PrivacyUrl()};
    if (const auto error = side_->CallStatic(native::kAdsUtils, "RequestConsentInfoUpdate", args)) {
        engine::Log::Error("Ads: the consent request failed: " + *error);
    }
}

void TeskUtilsAds::OkBack(const std::string& status) {
    if (status == "NON_PERSONALIZED") {
        _IsChildAds = 1;
    } else if (status == "PERSONALIZED") {
        _IsChildAds = 2;
    } else {
        engine::Log::Warning("Ads: unknown consent answer \"" + status + "\"");
        // With no earlier answer the manager stays idle, since Update does nothing while
        // _IsChildAds is 0. After a known answer, that answer is kept and the slots are still
        // rebuilt.
        if (_IsChildAds == 0) {
            return;
        }
    }
    if (_VideoAds1 && IsShowingAd()) {
        // The slots are built anew once the ad on screen has closed: its reward belongs to them.
        rebuild_ = true;
        return;
    }
    InitAds();
}

void TeskUtilsAds::InitAds() {
    rebuild_ = false;
    _VideoAds1 = std::make_unique<VideoMgr>(AdsData::_VideoIDs1());
    _VideoAds2 = std::make_unique<VideoMgr>(AdsData::_VideoIDs2());
    _InterAds = std::make_unique<InterstitialMgr>(AdsData::_IntersIDs());

    // The adaptive banner's width is in density-independent units: 1080 pixels at scale 3 give
    // 360. The small addition makes up for a quotient that rounding left just under a whole
    // number, such as 359.9999. A safe area that isn't positive falls back to the full screen
    // width.
    const float safe = sdk::MobileAds::SafeAreaWidth();
    const float pixels = safe > 0 ? safe : sdk::MobileAds::ScreenWidth();
    const int width =
        engine::ClampToInteger<int>(pixels / sdk::MobileAds::DeviceScale() + 1e-3f, 0, 4096);
    const sdk::AdSize adaptive =
        sdk::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(width);
    _TopAds = std::make_unique<BannerMgr>(sdk::AdPosition::Top, adaptive, AdsData::_BannerIDs());
    _BtmAds =
        std::make_unique<BannerMgr>(sdk::AdPosition::Bottom, adaptive, AdsData::_BtmBannerIDs());
    // The big banner sits in the middle of the pause and exit windows, which leave room for it.
    _BigAds = std::make_unique<BannerMgr>(sdk::AdPosition::Center, sdk::AdSize::MediumRectangle(),
                                          AdsData::_BigBannerIDs());
}

void TeskUtilsAds::Update() {
    LinkAds();
    // A nonzero value also means the slots exist, because OkBack sets it and then either calls
    // InitAds or finds slots already built. The unchecked pointers below rely on this.
    if (_IsChildAds == 0) {
        return;
    }
    if (rebuild_ && !IsShowingAd()) {
        rebuild_ = false;
        InitAds();
    }
    const auto dt = static_cast<float>(Loop().deltaTime());
    if (_VideoAds1->Update(dt)) {
        CallBack(true);
    }
    if (_VideoAds2->Update(dt)) {
        CallBack(true);
    }
    if (_InterAds->Update(dt)) {
        CallBack(true);
    }
    // A video closed before it paid, or an ad that failed to show: the caller hears no.
    // Every slot's flag is taken, also when an earlier one was set.
    const bool video1 = _VideoAds1->TakeUnanswered();
    const bool video2 = _VideoAds2->TakeUnanswered();
    const bool inter = _InterAds->TakeUnanswered();
    if (video1 || video2 || inter) {
        CallBack(false);
    }
    _TopAds->Update(dt);
    _BtmAds->Update(dt);
    _BigAds->Update(dt);
}

// Answers the pending request once; with none pending it does nothing.
void TeskUtilsAds::CallBack(bool status) {
    if (_CallBack) {
        // Cleared first: the callback may make the next request.
        Callback cb = std::move(_CallBack);
        // A moved-from std::function has an unspecified value, so only this assignment makes it
        // reliably empty.
        _CallBack = nullptr;
        cb(status);
    }
}

bool TeskUtilsAds::CanLookVideo() {
    const TeskUtilsAds* m = inst_;
    return m != nullptr && ((m->_VideoAds1 && m->_VideoAds1->_CanLookVideo()) ||
                            (m->_VideoAds2 && m->_VideoAds2->_CanLookVideo()));
}

void TeskUtilsAds::OnShowVideo(Callback action) {
    TeskUtilsAds* m = inst_;
    if (m == nullptr) {
        // No manager in this run: nothing to show, and the caller must still hear it.
        if (action) {
            action(false);
        }
        return;
    }
    // The wrapper is stored even when action is empty, so the look-ads tasks still count and
    // OnApplicationFocus sees a pending request. The tasks advance only on true, after the
    // caller's action has run.
    m->_CallBack = [action = std::move(action)](bool ok) {
        if (action) {
            action(ok);
        }
        if (ok) {
            TaskCounter::Complete(TaskType::LOOK_ADS, 1, false);
            TaskCounter::Complete(TaskType::LOOK_ADS_EVE_DAY, 1, false);
        }
    };
    if (m->_VideoAds1 && m->_VideoAds1->IsLoaded()) {
        m->_VideoAds1->Show();
    } else if (m->_VideoAds2 && m->_VideoAds2->IsLoaded()) {
        m->_VideoAds2->Show();
    } else {
        m->CallBack(false);
    }
}

void TeskUtilsAds::OnShowInterstitial(Callback action) {
    TeskUtilsAds* m = inst_;
    if (m == nullptr) {
        return;
    }
    // An empty action, as OnApplicationFocus passes, leaves nothing pending, so the
    // CallBack(false) below has no effect.
    m->_CallBack = std::move(action);
    if (m->_InterAds && m->_InterAds->IsLoaded()) {
        m->_InterAds->Show();
    } else {
        m->CallBack(false);
    }
}

// A call before InitAds has built the slot is dropped, not remembered; the same holds for the
// other two banners.
void TeskUtilsAds::OnShowBannerBtm() {
    if (inst_ != nullptr && inst_->_BtmAds) {
        inst_->_BtmAds->BeginLoad();
    }
}

// Only hides the banner: the slot object stays, so OnShowBannerBtm can use it again.
void TeskUtilsAds::BtmBannerDestory() {
    if (inst_ != nullptr && inst_->_BtmAds) {
        inst_->_BtmAds->HideAds();
    }
}

void TeskUtilsAds::OnShowBigBanner() {
    if (inst_ != nullptr && inst_->_BigAds) {
        inst_->_BigAds->BeginLoad();
    }
}

void TeskUtilsAds::BigBannerDestory() {
    if (inst_ != nullptr && inst_->_BigAds) {
        inst_->_BigAds->HideAds();
    }
}

void TeskUtilsAds::OnShowTopBanner() {
    if (inst_ != nullptr && inst_->_TopAds) {
        inst_->_TopAds->BeginLoad();
    }
}

void TeskUtilsAds::TopBannerDestory() {
    if (inst_ != nullptr && inst_->_TopAds) {
        inst_->_TopAds->HideAds();
    }
}

bool TeskUtilsAds::IsShowingAd() {
    return sdk::AdNetwork::showing().has_value();
}

void TeskUtilsAds::OnApplicationFocus(bool hasFocus) {
    const double now = Loop().realtimeSinceStartup();
    if (!hasFocus) {
        t = now;
        return;
    }
    // Focus lost at 100 s and regained at 108 s shows nothing; regained at 115 s it asks for an
    // interstitial. Moving t forward keeps a second focus event right afterwards from asking
    // again. A pending request is left alone, because OnShowInterstitial would overwrite its
    // callback.
    if (now - t > kReturnSeconds) {
        t = now;
        if (!_CallBack) {
            OnShowInterstitial(nullptr);
        }
    }
}
