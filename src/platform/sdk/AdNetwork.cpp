/*
 * Plays the part of an advertising network inside the process: loads are answered after a
 * configured wait, filled or refused by a configured rate, and full-screen ads run a countdown. Ad
 * objects register themselves when built and pass their calls to AdNetwork, which keeps everything
 * in one shared State. Time passes only in Update, which runs the start callbacks, answers the
 * loads that are due, then advances the showing ad; CloseShowing takes that ad down. A presenter,
 * if set, is told what to draw. Ad event handlers are copied before they are called, since they
 * may replace themselves, call back in or destroy the ad.
 */
#include "platform/sdk/AdNetwork.h"

#include <algorithm>
#include <limits>
#include <set>

#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace sdk {
namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values, &AdNetwork::Reset);

// A request waiting for its answer. StartLoad keeps at most one for each ad.
struct Load {
    AdBase* ad;
    double remainingMs;
};

// The ad pointers do not own their objects; AdBase's constructor and destructor keep the list in
// step with the objects alive. showingAd can be null while showing is set, when the ad object was
// destroyed during its own show.
struct State {
    std::vector<AdBase*> ads;
    std::vector<Load> loads;
    std::optional<AdNetwork::Showing> showing;
    AdBase* showingAd = nullptr;
    std::vector<std::function<void()>> initCallbacks;
    bool initialized = false;
    bool pauseOnBackground = false;
    bool mediationAgeRestricted = false;
    bool mediationConsent = false;
    bool mediationInitialized = false;
    std::unique_ptr<AdPresenter> presenter;
    float screenWidth = 640;
    float screenHeight = 1136;
    // The network's own draws: a fill never takes a number from the game's generators, and a
    // run's fills repeat, as scripted runs need.
    std::mt19937 fill{20240611u};  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    int answered = 0;
    std::set<std::string> reported;
};

State& S() {
    static State state;
    return state;
}

// Settings are read again at each query, so a bad one would fill the log. The same text is logged
// once until Reset; a different bad value makes a different text and is logged too.
void ReportOnce(const std::string& message) {
    if (S().reported.insert(message).second) {
        engine::Log::Error(message);
    }
}

std::int64_t IntegerOr(const char* key, std::int64_t fallback) {
    return engine::Config::Has(key) ? engine::Config::Integer(key) : fallback;
}

double NumberOr(const char* key, double fallback) {
    return engine::Config::Has(key) ? engine::Config::Number(key) : fallback;
}

std::vector<std::string> ListOr(const char* key) {
    return engine::Config::Has(key) ? engine::Config::StringList(key) : std::vector<std::string>{};
}

}  // namespace

const char* PositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::Center:
            return "center";
    }
    return "top";
}

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "video";
    }
    return "banner";
}

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    // A portrait phone's anchored banner: about 50 dp per 320 dp of width, within 50 to 90 dp.
    const int w = std::max(width, 0);
    // In whole numbers, a width of 320 gives 50 and 411 gives 64, while 640 would give 100 and is
    // held at 90.
    return {w, std::clamp(w * 50 / 320, 50, 90)};
}

// --- ad objects -------------------------------------------------------------------------------

AdBase::AdBase(AdKind kind, std::string unitId) : kind_(kind), unitId_(std::move(unitId)) {
    AdNetwork::Register(this);
}

AdBase::~AdBase() {
    AdNetwork::Unregister(this);
}

void AdBase::LoadAd(const AdRequest& /*request*/) {
    // A new request gives up the ad already loaded, so the object cannot be shown again until the
    // answer arrives.
    loaded_ = false;
    AdNetwork::StartLoad(this);
}

bool AdBase::loading() const {
    return AdNetwork::IsLoading(this);
}

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : AdBase(AdKind::Banner, std::move(unitId)), size_(size), position_(position) {}

BannerView::~BannerView() {
    // The base unregisters; the strip must leave the screen while this is still a banner.
    loaded_ = false;
    shown_ = false;
    AdNetwork::BannersChanged();
}

void BannerView::Show() {
    shown_ = true;
    AdNetwork::BannersChanged();
}

void BannerView::Hide() {
    shown_ = false;
    AdNetwork::BannersChanged();
}

void BannerView::SetPosition(AdPosition position) {
    position_ = position;
    AdNetwork::BannersChanged();
}

void BannerView::Destroy() {
    loaded_ = false;
    shown_ = false;
    // A load still waiting is dropped and never answered. The object itself stays registered and
    // can be loaded again.
    auto& loads = S().loads;
    loads.erase(
        std::remove_if(loads.begin(), loads.end(), [this](const Load& l) { return l.ad == this; }),
        loads.end());
    AdNetwork::BannersChanged();
}

void InterstitialAd::Show() {
    AdNetwork::Open(this, AdKind::Interstitial);
}

void RewardedAd::Show() {
    AdNetwork::Open(this, AdKind::Rewarded);
}

// --- the SDK's start --------------------------------------------------------------------------

void MobileAds::Initialize(std::function<void()> onInitialized) {
    // Only queued here: the next AdNetwork::Update sets initialized and then calls it, so the
    // callback never runs inside this call.
    S().initCallbacks.push_back(std::move(onInitialized));
}

bool MobileAds::initialized() {
    return S().initialized;
}

void MobileAds::SetAppPauseOnBackground(bool pause) {
    S().pauseOnBackground = pause;
}

bool MobileAds::appPauseOnBackground() {
    return S().pauseOnBackground;
}

float MobileAds::DeviceScale() {
    // Without a usable screen width the scale is 1, so that banners keep their size in dp instead
    // of shrinking to nothing.
    return S().screenWidth > 0 ? S().screenWidth / kScreenWidthDp : 1.f;
}

float MobileAds::ScreenWidth() {
    return S().screenWidth;
}

float MobileAds::SafeAreaWidth() {
    // A portrait desktop screen has no cut-outs at its sides.
    return S().screenWidth;
}

void Mediation::SetAgeRestrictedUser(bool restricted) {
    S().mediationAgeRestricted = restricted;
}
void Mediation::SetHasConsent(bool consent) {
    S().mediationConsent = consent;
}
void Mediation::Initialize() {
    S().mediationInitialized = true;
}
bool Mediation::ageRestricted() {
    return S().mediationAgeRestricted;
}
bool Mediation::hasConsent() {
    return S().mediationConsent;
}
bool Mediation::initialized() {
    return S().mediationInitialized;
}

// --- the network ------------------------------------------------------------------------------

std::int64_t AdNetwork::LatencyMs() {
    const std::int64_t ms = IntegerOr("adnet.latency_ms", 500);
    if (ms < 0) {
        ReportOnce("AdNetwork: adnet.latency_ms " + std::to_string(ms) + " is negative; 0 is used");
        return 0;
    }
    return ms;
}

// Starts from the rate for all units and lets the entries of adnet.unit_fill override it, the last
// match winning. With adnet.fill_rate 0.5 and an entry "unitA=0", unitA gets 0 and other units
// 0.5. The result is held between 0 and 1.
double AdNetwork::FillRate(const std::string& unitId) {
    double rate = NumberOr("adnet.fill_rate", 1.0);
    for (const std::string& entry : ListOr("adnet.unit_fill")) {
        // The last '=' splits the entry, so a unit id may itself contain one.
        const auto eq = entry.rfind('=');
        const auto value = eq == std::string::npos
                               ? std::nullopt
                               : engine::TextNumber(std::string_view(entry).substr(eq + 1));
        if (!value) {
            ReportOnce("AdNetwork: adnet.unit_fill entry \"" + entry +
                       "\" is not UNIT=RATE; it is ignored");
            continue;
        }
        // Both halves of the test are needed for an exact match of the id. An entry without '='
        // has no value and was skipped above.
        if (entry.compare(0, eq, unitId) == 0 && eq == unitId.size()) {
            rate = *value;
        }
    }
    return std::clamp(rate, 0.0, 1.0);
}

bool AdNetwork::FailsToShow(const std::string& unitId) {
    const auto list = ListOr("adnet.show_fail");
    return std::find(list.begin(), list.end(), unitId) != list.end();
}

float AdNetwork::VideoSeconds() {
    return static_cast<float>(std::clamp(NumberOr("adnet.video_seconds", 15.0), 0.0, 600.0));
}

float AdNetwork::InterstitialCloseSeconds() {
    return static_cast<float>(
        std::clamp(NumberOr("adnet.interstitial_close_seconds", 3.0), 0.0, 600.0));
}

void AdNetwork::Register(AdBase* ad) {
    S().ads.push_back(ad);
}

void AdNetwork::Unregister(AdBase* ad) {
    State& s = S();
    s.ads.erase(std::remove(s.ads.begin(), s.ads.end(), ad), s.ads.end());
    // Without this, Update would count down a load whose ad no longer exists.
    s.loads.erase(
        std::remove_if(s.loads.begin(), s.loads.end(), [ad](const Load& l) { return l.ad == ad; }),
        s.loads.end());
    // A full-screen ad goes on showing when its object goes; its events go nowhere.
    if (s.showingAd == ad) {
        s.showingAd = nullptr;
    }
}

// Compares addresses without following the pointer, so it can be asked about an ad that has since
// been destroyed.
bool AdNetwork::Alive(const AdBase* ad) {
    const auto& ads = S().ads;
    return ad != nullptr && std::find(ads.begin(), ads.end(), ad) != ads.end();
}

void AdNetwork::StartLoad(AdBase* ad) {
    State& s = S();
    // Asking again while a load is waiting restarts the wait instead of bringing a second answer.
    s.loads.erase(
        std::remove_if(s.loads.begin(), s.loads.end(), [ad](const Load& l) { return l.ad == ad; }),
        s.loads.end());
    s.loads.push_back({ad, static_cast<double>(LatencyMs())});
    // LoadAd has just cleared loaded_, so the presenter needs the list of visible banners as it
    // now stands.
    if (ad->kind() == AdKind::Banner) {
        BannersChanged();
    }
}

bool AdNetwork::IsLoading(const AdBase* ad) {
    const auto& loads = S().loads;
    return std::any_of(loads.begin(), loads.end(), [ad](const Load& l) { return l.ad == ad; });
}

// The order of the checks matters. When another ad is showing, this one keeps its loaded state and
// can be tried later; once past the loaded check the load is used up, even if the network then
// fails to show it.
void AdNetwork::Open(AdBase* ad, AdKind kind) {
    State& s = S();
    auto fail = [ad](const std::string& message) {
        // The event is declared by the two full-screen classes separately, so the ad's own kind
        // chooses the cast.
        AdBase::ErrorEvent handler = ad->kind() == AdKind::Rewarded
                                         ? static_cast<RewardedAd*>(ad)->OnAdFailedToShow
                                         : static_cast<InterstitialAd*>(ad)->OnAdFailedToShow;
        if (handler) {
            handler(message);
        }
    };
    if (s.showing) {
        fail("another ad is showing");
        return;
    }
    if (!ad->loaded_) {
        fail("the ad is not loaded");
        return;
    }
    // An ad shows once.
    ad->loaded_ = false;
    if (FailsToShow(ad->unitId())) {
        fail("the network failed to show the ad (adnet.show_fail)");
        return;
    }
    const float length = kind == AdKind::Rewarded ? VideoSeconds() : InterstitialCloseSeconds();
    // The show is fully recorded before OnAdOpening is called, so a handler that queries it finds
    // it in place. The ad is not touched after that call, because the handler may destroy it.
    s.showing = Showing{kind, ad->unitId(), length, length, false, false};
    s.showingAd = ad;
    if (s.presenter) {
        s.presenter->OpenOverlay(kind, ad->unitId(), length);
        // A length of 0 is presented as finished at once, although ended is set only by the next
        // Update.
        s.presenter->UpdateOverlay(length, length <= 0);
    }
    const AdBase::Event opening = ad->OnAdOpening;
    if (opening) {
        opening();
    }
}

// Tells how long Update has nothing to do: 0 while a start callback is queued or a countdown runs,
// otherwise the shortest wait among the loads, so 500 ms left gives 0.5. Infinity means that
// nothing is pending; an ended ad that waits to be closed does not count.
float AdNetwork::SecondsToNextEvent() {
    const State& s = S();
    if (!s.initCallbacks.empty() || (s.showing && !s.showing->ended)) {
        return 0;
    }
    double next = std::numeric_limits<double>::infinity();
    for (const auto& load : s.loads) {
        next = std::min(next, std::max(0.0, load.remainingMs) * 0.001);
    }
    return static_cast<float>(next);
}

void AdNetwork::Update(float dt) {
    State& s = S();
    if (!s.initCallbacks.empty()) {
        s.initialized = true;
        // Taken out of the state first, so that a callback calling Initialize again adds to a new
        // list, which is run by the next update, and does not disturb this loop.
        auto callbacks = std::move(s.initCallbacks);
        s.initCallbacks.clear();
        for (auto& cb : callbacks) {
            if (cb) {
                cb();
            }
        }
    }

    // Loads that are due leave the list first: their handlers may start new ones.
    std::vector<AdBase*> due;
    // Loads started by the callbacks above are already in the list and lose this dt too: 500 ms
    // with a dt of 0.1 leaves 400.
    for (auto it = s.loads.begin(); it != s.loads.end();) {
        it->remainingMs -= static_cast<double>(dt) * 1000.0;
        if (it->remainingMs <= 0) {
            due.push_back(it->ad);
            it = s.loads.erase(it);
        } else {
            ++it;
        }
    }
    for (AdBase* ad : due) {
        // The handler of an earlier ad in this loop may have destroyed a later one.
        if (!Alive(ad)) {
            continue;
        }
        ++s.answered;
        const double rate = FillRate(ad->unitId());
        // Rates of 0 and 1 are decided without a draw, so they do not move the repeatable sequence
        // on.
        const bool filled = rate >= 1.0 || (rate > 0.0 && std::uniform_real_distribution<double>(
                                                              0, 1)(s.fill) < rate);
        if (filled) {
            ad->loaded_ = true;
            if (ad->kind() == AdKind::Banner) {
                BannersChanged();
            }
            const AdBase::Event loaded = ad->OnAdLoaded;
            if (loaded) {
                loaded();
            }
        } else {
            const AdBase::ErrorEvent failed = ad->OnAdFailedToLoad;
            if (failed) {
                failed("No fill");
            }
        }
    }

    // A countdown of 0 s runs out on the first update after the ad opened.
    if (s.showing && !s.showing->ended) {
        s.showing->remaining = std::max(0.f, s.showing->remaining - dt);
        const bool done = s.showing->remaining <= 0;
        s.showing->ended = done;
        if (s.presenter) {
            s.presenter->UpdateOverlay(s.showing->remaining, done);
        }
        // Reached once per show, since ended keeps later updates out of this block. The reward is
        // recorded even when the ad object is gone; only the event needs it alive.
        if (done && s.showing->kind == AdKind::Rewarded) {
            s.showing->rewarded = true;
            if (Alive(s.showingAd)) {
                const AdBase::Event reward =
                    static_cast<RewardedAd*>(s.showingAd)->OnUserEarnedReward;
                if (reward) {
                    reward();
                }
            }
        }
    }
}

const std::optional<AdNetwork::Showing>& AdNetwork::showing() {
    return S().showing;
}

bool AdNetwork::ShowingDone() {
    return S().showing && S().showing->ended;
}

// Returns false when nothing was closed. A rewarded ad can be closed before its countdown ends: it
// then gives no reward, but OnAdClosed is still sent.
bool AdNetwork::CloseShowing() {
    State& s = S();
    if (!s.showing) {
        return false;
    }
    if (s.showing->kind == AdKind::Interstitial && !s.showing->ended) {
        // Its close button appears only when the countdown has run out.
        return false;
    }
    // The show is cleared before the event goes out, so an OnAdClosed handler can open the next ad
    // straight away.
    AdBase* ad = s.showingAd;
    s.showing.reset();
    s.showingAd = nullptr;
    if (s.presenter) {
        s.presenter->CloseOverlay();
    }
    if (Alive(ad)) {
        const AdBase::Event closed = ad->OnAdClosed;
        if (closed) {
            closed();
        }
    }
    return true;
}

std::vector<std::pair<const BannerView*, AdRect>> AdNetwork::VisibleBanners() {
    State& s = S();
    std::vector<std::pair<const BannerView*, AdRect>> out;
    const float scale = MobileAds::DeviceScale();
    for (const AdBase* ad : s.ads) {
        if (ad->kind() != AdKind::Banner) {
            continue;
        }
        const auto* banner = static_cast<const BannerView*>(ad);
        if (!banner->onScreen()) {
            continue;
        }
        AdRect r;
        // Banner sizes are in dp and the screen in pixels, hence the scale. Each strip is centred:
        // 600 pixels wide on a screen of 640, it starts at x 20.
        r.width = static_cast<float>(banner->size().width) * scale;
        r.height = static_cast<float>(banner->size().height) * scale;
        r.x = (s.screenWidth - r.width) / 2;
        switch (banner->position()) {
            case AdPosition::Top:
                r.y = 0;
                break;
            case AdPosition::Bottom:
                r.y = s.screenHeight - r.height;
                break;
            case AdPosition::Center:
                r.y = (s.screenHeight - r.height) / 2;
                break;
        }
        out.emplace_back(banner, r);
    }
    return out;
}

// The presenter gets the whole list each time, not the difference, so an empty list is how it
// learns that the last banner went.
void AdNetwork::BannersChanged() {
    State& s = S();
    if (s.presenter) {
        s.presenter->Banners(VisibleBanners());
    }
}

void AdNetwork::LanguageChanged() {
    if (AdPresenter* p = S().presenter.get()) {
        p->LanguageChanged();
    }
}

int AdNetwork::pendingLoads() {
    return static_cast<int>(S().loads.size());
}

int AdNetwork::loadsAnswered() {
    return S().answered;
}

void AdNetwork::SetScreen(float widthPx, float heightPx) {
    S().screenWidth = widthPx;
    S().screenHeight = heightPx;
    BannersChanged();
}

void AdNetwork::SetPresenter(std::unique_ptr<AdPresenter> presenter) {
    S().presenter = std::move(presenter);
    // Banners already up are sent at once, since no later change may come to announce them. A null
    // presenter is allowed and ends the drawing.
    BannersChanged();
}

AdPresenter* AdNetwork::presenter() {
    return S().presenter.get();
}

void AdNetwork::Reset() {
    State& s = S();
    // Objects still alive stay registered: they belong to whoever made them.
    std::vector<AdBase*> ads = std::move(s.ads);
    // Pending loads, the showing ad, the presenter and all settings of the run go without any ad
    // event being sent. The generator gets its seed again, so the next run draws the same fills.
    s = State{};
    s.ads = std::move(ads);
}

}  // namespace sdk
