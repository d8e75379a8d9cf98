#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace sdk {

// The advertising SDK's local stand-in: banner views, interstitials and rewarded ads with the
// load, show and event calls of a mobile ad SDK, served by a network inside the process.
//
// A load is answered after the configured latency (adnet.latency_ms) and fills with the
// configured rate (adnet.fill_rate, per unit adnet.unit_fill). The answer of a load and the end
// of a countdown come from AdNetwork::Update, never inside the call that caused them; the events
// of showing (opening, failed to show, closed) come as they happen. Handlers may load, show or
// destroy ads, including their own.

// An ad request as the game builds it.
struct AdRequest {
    std::vector<std::string> keywords;
    bool tagForChildDirectedTreatment = false;
};

// A banner size in density-independent pixels (dp).
struct AdSize {
    int width = 0;
    int height = 0;
    static AdSize MediumRectangle() { return {300, 250}; }
    // The anchored adaptive banner for the orientation the screen has now, at a width in dp.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, Center };
const char* PositionName(AdPosition position);

enum class AdKind { Banner, Interstitial, Rewarded };
const char* KindName(AdKind kind);

// What every ad object has: its unit, the load and the events of a load.
class AdBase {
  public:
    using Event = std::function<void()>;
    using ErrorEvent = std::function<void(const std::string& message)>;

    AdBase(AdKind kind, std::string unitId);
    virtual ~AdBase();
    AdBase(const AdBase&) = delete;
    AdBase& operator=(const AdBase&) = delete;

    // Starts a load; its answer (OnAdLoaded or OnAdFailedToLoad) comes from a later update. A new
    // load replaces one still in flight.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    const std::string& unitId() const { return unitId_; }
    AdKind kind() const { return kind_; }
    // A load is in flight.
    bool loading() const;

    Event OnAdLoaded;
    ErrorEvent OnAdFailedToLoad;
    Event OnAdOpening;
    Event OnAdClosed;

  protected:
    friend class AdNetwork;
    AdKind kind_;
    std::string unitId_;
    bool loaded_ = false;
};

// A banner strip at its position; loaded hidden or shown, as the caller shows it.
class BannerView : public AdBase {
  public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView() override;

    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    // Drops the loaded banner; the view stays an empty, hidden strip.
    void Destroy();

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // Wanted on screen; it appears once it has loaded.
    bool shown() const { return shown_; }
    // On screen now: loaded and shown.
    bool onScreen() const { return shown_ && loaded_; }

  private:
    AdSize size_;
    AdPosition position_;
    bool shown_ = true;
};

// A full-screen ad the viewer may close after a few seconds.
class InterstitialAd : public AdBase {
  public:
    explicit InterstitialAd(std::string unitId) : AdBase(AdKind::Interstitial, std::move(unitId)) {}
    // Opens it when loaded; an ad that is not loaded, or one the network fails to show, raises
    // OnAdFailedToShow instead.
    void Show();
    ErrorEvent OnAdFailedToShow;
};

// A full-screen video with a countdown; the reward is earned only when it has run out.
class RewardedAd : public AdBase {
  public:
    explicit RewardedAd(std::string unitId) : AdBase(AdKind::Rewarded, std::move(unitId)) {}
    void Show();
    ErrorEvent OnAdFailedToShow;
    Event OnUserEarnedReward;
};

// The start of the SDK and the flags of its mediation network.
class MobileAds {
  public:
    // The SDK answers from the network's next update.
    static void Initialize(std::function<void()> onInitialized);
    static bool initialized();
    static void SetAppPauseOnBackground(bool pause);
    static bool appPauseOnBackground();
    // Device pixels per dp: the screen is taken as 360 dp wide.
    static float DeviceScale();
    // The screen's width and the width of its safe area, in device pixels.
    static float ScreenWidth();
    static float SafeAreaWidth();
    static constexpr float kScreenWidthDp = 360;
};

class Mediation {
  public:
    static void SetAgeRestrictedUser(bool restricted);
    static void SetHasConsent(bool consent);
    static void Initialize();
    static bool ageRestricted();
    static bool hasConsent();
    static bool initialized();
};

// A rectangle in screen pixels.
struct AdRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// Draws what the network shows. The network tells it what is on screen; it tells the network
// when the viewer closes a full-screen ad (AdNetwork::CloseShowing).
class AdPresenter {
  public:
    virtual ~AdPresenter() = default;
    // The strips on screen, replacing those of the last call.
    virtual void Banners(const std::vector<std::pair<const BannerView*, AdRect>>& banners) = 0;
    // A full-screen ad opens: the countdown starts at `seconds`.
    virtual void OpenOverlay(AdKind kind, const std::string& unitId, float seconds) = 0;
    // Each update while it shows: the seconds left, and whether it has run out.
    virtual void UpdateOverlay(float remaining, bool done) = 0;
    virtual void CloseOverlay() = 0;
    // The interface language has changed: what is drawn takes it at once.
    virtual void LanguageChanged() {}
};

// The network: timing, fill, what shows, and the events.
class AdNetwork {
  public:
    // What shows full-screen now.
    struct Showing {
        AdKind kind = AdKind::Interstitial;
        std::string unitId;
        float length = 0;     // seconds of the countdown
        float remaining = 0;  // seconds left
        bool rewarded = false;
        bool ended = false;  // the countdown has run out
    };

    // Runs the loads and the countdown: once per frame, after the game's components.
    static void Update(float dt);
    // Seconds until Update next has something to do: the next load to answer; 0 while a
    // full-screen countdown runs or callbacks wait; infinity when nothing is pending.
    static float SecondsToNextEvent();
    // The screen in pixels, for the device scale and the banners' places.
    static void SetScreen(float widthPx, float heightPx);
    static void SetPresenter(std::unique_ptr<AdPresenter> presenter);
    static AdPresenter* presenter();
    // The player has chosen another interface language: the ads on screen are labelled anew.
    static void LanguageChanged();

    static const std::optional<Showing>& showing();
    // The viewer closes the full-screen ad: a video closed before its countdown has run out pays
    // nothing. False when nothing shows.
    static bool CloseShowing();
    // The countdown has run out (a video has paid, an interstitial may be closed).
    static bool ShowingDone();
    // The banners on screen now, with their rectangles in screen pixels.
    static std::vector<std::pair<const BannerView*, AdRect>> VisibleBanners();
    // The loads in flight.
    static int pendingLoads();
    // Loads answered so far, filled and not (for scripts and tests).
    static int loadsAnswered();

    // Configured values as the network reads them now.
    static std::int64_t LatencyMs();
    static double FillRate(const std::string& unitId);
    static bool FailsToShow(const std::string& unitId);
    static float VideoSeconds();
    static float InterstitialCloseSeconds();

    // Nothing loaded or showing, the SDK not started, no presenter (tests, a restart).
    static void Reset();

  private:
    friend class AdBase;
    friend class BannerView;
    friend class InterstitialAd;
    friend class RewardedAd;
    static void Register(AdBase* ad);
    static void Unregister(AdBase* ad);
    static void StartLoad(AdBase* ad);
    static bool IsLoading(const AdBase* ad);
    static void Open(AdBase* ad, AdKind kind);
    static void BannersChanged();
    static bool Alive(const AdBase* ad);
};

}  // namespace sdk
