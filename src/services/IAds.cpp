/*
 * Moves ad slots through loading, ready and shown states. IAds::Update consumes a SHOW status,
 * reports it to its caller and starts a new load once the slot is idle and its timer has run out.
 * A load begins with the first identifier and, on failure, goes on to the next while NextId finds
 * one. The SDK's events set the status in between. For full-screen ads, _Opened marks the ad on
 * screen and _Playing keeps it alive when a newer ad takes its place.
 */
#include "services/IAds.h"

#include "platform/engine/Log.h"

const char* StatusName(ADS_STATUS status) {
    switch (status) {
        case ADS_STATUS::NONE:
            return "NONE";
        case ADS_STATUS::LOAD:
            return "LOAD";
        case ADS_STATUS::DONE:
            return "DONE";
        case ADS_STATUS::SHOW:
            return "SHOW";
    }
    return "NONE";
}

bool IAds::Update(float deltaTime) {
    bool shown = false;
    if (_Status == ADS_STATUS::SHOW) {
        // SHOW is a one-time signal: resetting it here reports it once and leaves the slot idle,
        // so the load below can follow in the same call.
        _Status = ADS_STATUS::NONE;
        shown = true;
    }
    if (_LastTime < 0 && _Status == ADS_STATUS::NONE) {
        _LastTime = RefashTime();
        BeginLoad(true);
        _Status = ADS_STATUS::LOAD;
    }
    // The timer runs in every status, counted from the start of the last load. With an interval of
    // 30 s, an ad shown after 40 s is followed by a new load at once.
    _LastTime -= deltaTime;
    return shown;
}

sdk::AdRequest IAds::CreateAdRequest() {
    sdk::AdRequest request;
    request.keywords = {"game"};
    request.tagForChildDirectedTreatment = false;
    return request;
}

bool IAds::CurrentId(std::string& id) const {
    // This also covers an empty list; on false, id is left untouched.
    if (_IdIndex < 0 || _IdIndex >= static_cast<int>(_IDs.size())) {
        return false;
    }
    id = _IDs[static_cast<size_t>(_IdIndex)];
    return true;
}

// --- banners ----------------------------------------------------------------------------------

void BannerAds::BeginLoad(bool onlyLoad) {
    if (!onlyLoad) {
        // Recorded before the early return below, so a request to open made during a load is
        // honoured when that load finishes.
        _NeedOpen = true;
    }
    if (_IDs.empty() || _Status == ADS_STATUS::LOAD) {
        return;
    }
    if (_Status == ADS_STATUS::NONE) {
        _IdIndex = 0;
        Load();
    } else if (!onlyLoad) {
        Show();
    }
}

void BannerAds::Load() {
    std::string id;
    if (!CurrentId(id)) {
        return;
    }
    _Status = ADS_STATUS::LOAD;
    // Assigning alone would build the new view while the old one still exists; the reset makes the
    // old one go first.
    _BannerView.reset();
    _BannerView = std::make_unique<sdk::BannerView>(id, _AdSize, _Pos);
    _BannerView->OnAdLoaded = [this] {
        _Status = ADS_STATUS::DONE;
        if (_NeedOpen) {
            if (_BannerView) {
                _BannerView->Show();
                _BannerView->SetPosition(_Pos);
            }
        } else {
            // A banner loaded in advance stays hidden until BeginLoad(false) finds it ready and
            // shows it.
            Hide();
        }
    };
    _BannerView->OnAdFailedToLoad = [this](const std::string&) {
        if (NextId()) {
            Load();
        } else {
            Destroy();
        }
    };
    _BannerView->LoadAd(CreateAdRequest());
}

void BannerAds::Destroy() {
    _BannerView.reset();
    _Status = ADS_STATUS::NONE;
}

void BannerAds::Hide() {
    if (_BannerView) {
        _BannerView->Hide();
    }
    // Cleared even without a view, so a banner still loading will not appear when it is done.
    _NeedOpen = false;
}

void BannerAds::Show() {
    if (_BannerView) {
        _BannerView->Show();
        _BannerView->SetPosition(_Pos);
    }
}

// --- full-screen slots ------------------------------------------------------------------------

void FullScreenSlot::Destroy() {
    // Dropping a full-screen ad is not something the game does; the slot keeps its ad.
    engine::Log::Warning("Ads: a full-screen slot cannot be destroyed");
}

bool FullScreenSlot::TakeUnanswered() {
    const bool was = _Unanswered;
    // Reading clears the flag, so one unanswered ad is reported once.
    _Unanswered = false;
    return was;
}

template <class Ad>
Ad* FullScreenSlot::NewAd(std::unique_ptr<Ad>& current, const std::string& id) {
    // The ad on screen lives on until it closes: its reward and close still belong to this slot.
    if (current && current.get() == _Opened) {
        // Moving the pointer does not change the ad's address, so _Opened and the pointers
        // captured by its events still match.
        _Playing = std::move(current);
    }
    current = std::make_unique<Ad>(id);
    return current.get();
}

void FullScreenSlot::Opened(sdk::AdBase* ad) {
    _Opened = ad;
    // Each opening starts without a reward, so one earned by an earlier ad cannot count for this
    // one.
    _Rewarded = false;
}

void FullScreenSlot::Closed(const sdk::AdBase* ad) {
    // The close of an ad other than the one on screen must not clear the mark.
    if (ad == _Opened) {
        _Opened = nullptr;
    }
    // A closed ad kept in _Playing is dropped at the slot's next load, not inside its own event.
}

void FullScreenSlot::BeginLoad(bool /*onlyLoad*/) {
    // A slot that is loading or has an ad ready ignores the request, whatever the argument says.
    if (_Status == ADS_STATUS::NONE) {
        _IdIndex = 0;
        Load();
    }
}

void FullScreenSlot::LoadFailed() {
    if (NextId()) {
        Load();
    } else {
        // Back at NONE, the slot is tried again from the first identifier when Update's timer runs
        // out.
        _Status = ADS_STATUS::NONE;
    }
}

void InterstitialAds::Load() {
    std::string id;
    if (!CurrentId(id)) {
        return;
    }
    sdk::InterstitialAd* ad = NewAd(_Interstitial, id);
    ad->OnAdLoaded = [this] { _Status = ADS_STATUS::DONE; };
    ad->OnAdFailedToLoad = [this](const std::string&) { LoadFailed(); };
    ad->OnAdOpening = [this, ad] {
        Opened(ad);
        _Status = ADS_STATUS::SHOW;
    };
    // The event captures its own ad because _Interstitial may hold a newer one by the time this
    // one closes.
    ad->OnAdClosed = [this, ad] {
        Closed(ad);
        _Status = ADS_STATUS::SHOW;
    };
    ad->OnAdFailedToShow = [this](const std::string& message) {
        engine::Log::Warning("Ads: the interstitial failed to show: " + message);
        _Unanswered = true;
    };
    ad->LoadAd(CreateAdRequest());
}

void InterstitialAds::ShowAd() {
    if (_Interstitial) {
        _Interstitial->Show();
    }
}

void VideoAds::Load() {
    std::string id;
    if (!CurrentId(id)) {
        return;
    }
    sdk::RewardedAd* ad = NewAd(_RewardedAd, id);
    ad->OnAdLoaded = [this] {
        _Status = ADS_STATUS::DONE;
        _CanLookVideo = true;
    };
    ad->OnAdFailedToLoad = [this](const std::string&) { LoadFailed(); };
    ad->OnAdOpening = [this, ad] {
        Opened(ad);
        // NONE lets the next video load while this one plays; NewAd then moves the playing one to
        // _Playing.
        _Status = ADS_STATUS::NONE;
        _CanLookVideo = false;
    };
    ad->OnAdFailedToShow = [this](const std::string& message) {
        engine::Log::Warning("Ads: the video failed to show: " + message);
        _Status = ADS_STATUS::NONE;
        _CanLookVideo = false;
        _Unanswered = true;
    };
    ad->OnUserEarnedReward = [this] {
        _Rewarded = true;
        // For videos SHOW is set by the reward and not by the opening, so a true result from
        // Update means a reward was earned.
        _Status = ADS_STATUS::SHOW;
    };
    ad->OnAdClosed = [this, ad] {
        // Closed before the countdown ran out: no reward, and the caller is told so.
        if (!_Rewarded && ad == _Opened) {
            _Unanswered = true;
        }
        // This has to follow the test above, which compares against _Opened before Closed clears
        // it.
        Closed(ad);
    };
    ad->LoadAd(CreateAdRequest());
}

void VideoAds::Show() {
    // There is no ad object before the first load, and the call then does nothing.
    if (_RewardedAd) {
        _RewardedAd->Show();
    }
}
