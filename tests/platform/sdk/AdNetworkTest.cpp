/*
 * Drives the ad network by hand, with no real time passing: AdNetwork::Update is given frames of
 * 16 ms, and loads, countdowns and rewards move on inside it. A test sets its options with
 * Configure, loads an ad, runs some frames, shows it, runs more and calls CloseShowing. The ads
 * answer through handlers, which Events writes down as words so that a test can compare their
 * order as well as their number. Network and configuration are shared by the process, so the
 * fixture resets both after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/sdk/AdNetwork.h"

namespace {

class AdNetworkTest : public ::testing::Test {
  protected:
    // The reset comes after the load, so that the network starts afresh under the new options.
    // Tests may call this again halfway to begin a second part.
    void Configure(const std::vector<std::string>& overrides) {
        engine::Config::Load(std::string(PELMORA_SOURCE_ASSETS) + "/config/pelmora.json", "",
                             overrides);
        sdk::AdNetwork::Reset();
    }
    ~AdNetworkTest() override {
        sdk::AdNetwork::Reset();
        engine::Config::Reset();
    }
    // Frames of 16 ms.
    static void Run(int ms) {
        // Time goes up in whole frames, rounded up: 1900 ms becomes 119 frames, or 1904 ms. Tests
        // that stop just short of a limit have to allow for this.
        for (int t = 0; t < ms; t += 16) {
            sdk::AdNetwork::Update(0.016f);
        }
    }
};

struct Events {
    std::vector<std::string> seen;
    template <class Ad>
    void Attach(Ad& ad) {
        ad.OnAdLoaded = [this] { seen.emplace_back("loaded"); };
        ad.OnAdFailedToLoad = [this](const std::string&) { seen.emplace_back("failed"); };
        ad.OnAdOpening = [this] { seen.emplace_back("opening"); };
        ad.OnAdClosed = [this] { seen.emplace_back("closed"); };
        // The branch is dropped at compile time for banners, so one template serves ad types that
        // do not have the same handlers.
        if constexpr (!std::is_same_v<Ad, sdk::BannerView>) {
            ad.OnAdFailedToShow = [this](const std::string&) {
                seen.emplace_back("failed to show");
            };
        }
        if constexpr (std::is_same_v<Ad, sdk::RewardedAd>) {
            ad.OnUserEarnedReward = [this] { seen.emplace_back("reward"); };
        }
    }
};

}  // namespace

TEST_F(AdNetworkTest, ALoadIsAnsweredAfterItsLatencyNeverInsideTheCall) {
    Configure({"adnet.latency_ms=300"});
    sdk::RewardedAd ad("u/1");
    Events e;
    e.Attach(ad);
    ad.LoadAd({});
    EXPECT_TRUE(e.seen.empty());
    // 288 ms is 18 frames, still short of the 300 ms latency. One more frame makes 304 and brings
    // the answer.
    Run(288);
    EXPECT_TRUE(e.seen.empty());
    Run(16);
    EXPECT_EQ(e.seen, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad.IsLoaded());

    Configure({"adnet.latency_ms=0"});
    ad.LoadAd({});
    // Even with no latency the answer waits for the next Update, so a caller can finish its own
    // work after LoadAd before a handler runs.
    EXPECT_FALSE(ad.IsLoaded());
    Run(16);
    EXPECT_TRUE(ad.IsLoaded());
}

TEST_F(AdNetworkTest, FillRatesPerUnitAndOneErrorForAMalformedEntry) {
    // Two entries are good and two are bad: "broken" has no rate, and the rate of a/3 is not a
    // number. The unit a/9 is not listed and so gets the general rate of 0.5.
    Configure({"adnet.fill_rate=0.5", "adnet.unit_fill=a/1=0,a/2=1,broken,a/3=x"});
    std::vector<std::string> errors;
    // Subscribed after Configure and still in time for both errors, so the entries are read when a
    // rate is first asked for.
    const int sub = engine::Log::Subscribe(
        [&](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) {
                errors.push_back(text);
            }
        });
    EXPECT_EQ(sdk::AdNetwork::FillRate("a/1"), 0.0);
    EXPECT_EQ(sdk::AdNetwork::FillRate("a/2"), 1.0);
    EXPECT_EQ(sdk::AdNetwork::FillRate("a/9"), 0.5);
    EXPECT_EQ(sdk::AdNetwork::FillRate("a/9"), 0.5);
    // The handler refers to the local list of errors and must be gone before that list is.
    engine::Log::Unsubscribe(sub);
    EXPECT_EQ(errors.size(), 2u) << "one for each bad entry, once";

    // A fractional rate fills some loads and not others, from the network's own draws.
    int filled = 0;
    for (int i = 0; i < 200; ++i) {
        sdk::InterstitialAd ad("a/9");
        ad.LoadAd({});
        // The latency is not overridden in this test, so 640 ms is given for each load to be
        // answered.
        Run(16 * 40);
        filled += ad.IsLoaded() ? 1 : 0;
    }
    // At a rate of 0.5 about 100 of the 200 loads are filled, with a standard deviation near 7.
    // The limits are more than five of those away, so chance should not fail the test.
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST_F(AdNetworkTest, AVideoPaysOnlyWhenItsCountdownHasRunOut) {
    Configure({"adnet.latency_ms=0", "adnet.video_seconds=2"});
    for (const bool watchToEnd : {true, false}) {
        SCOPED_TRACE(watchToEnd);
        sdk::RewardedAd ad("v/1");
        Events e;
        e.Attach(ad);
        ad.LoadAd({});
        Run(16);
        ad.Show();
        ASSERT_TRUE(sdk::AdNetwork::showing());
        EXPECT_FALSE(ad.IsLoaded()) << "an ad shows once";
        // 2000 ms is 125 frames and reaches the two seconds; 1900 runs as 1904 ms and stops short.
        // The video can be closed in both cases, but the early close leaves out the reward.
        Run(watchToEnd ? 2000 : 1900);
        EXPECT_TRUE(sdk::AdNetwork::CloseShowing());
        EXPECT_EQ(e.seen, watchToEnd
                              ? (std::vector<std::string>{"loaded", "opening", "reward", "closed"})
                              : (std::vector<std::string>{"loaded", "opening", "closed"}));
    }
}

TEST_F(AdNetworkTest, AnInterstitialClosesOnlyAfterItsCountdownAndOneAdShowsAtATime) {
    Configure({"adnet.latency_ms=0", "adnet.interstitial_close_seconds=1"});
    sdk::InterstitialAd a("i/1");
    sdk::InterstitialAd b("i/2");
    Events ea, eb;
    ea.Attach(a);
    eb.Attach(b);
    b.Show();  // not loaded
    a.LoadAd({});
    b.LoadAd({});
    Run(16);
    a.Show();
    b.Show();  // another is showing
    // Unlike a rewarded video, an interstitial refuses to close before its countdown is over.
    EXPECT_FALSE(sdk::AdNetwork::CloseShowing());
    // 1008 ms is 63 frames, the first whole number of frames past the one second.
    Run(1008);
    EXPECT_TRUE(sdk::AdNetwork::ShowingDone());
    EXPECT_TRUE(sdk::AdNetwork::CloseShowing());
    EXPECT_EQ(ea.seen, (std::vector<std::string>{"loaded", "opening", "closed"}));
    // The first failure is from showing before the load, the second from showing while the other
    // ad is up. The load in between still succeeds.
    EXPECT_EQ(eb.seen, (std::vector<std::string>{"failed to show", "loaded", "failed to show"}));
}

TEST_F(AdNetworkTest, HandlersMayDestroyTheirOwnAdAndAnAdGoneWhileShowingIsQuiet) {
    Configure({"adnet.latency_ms=0", "adnet.fill_rate=0"});
    auto banner =
        std::make_unique<sdk::BannerView>("b/1", sdk::AdSize{320, 50}, sdk::AdPosition::Bottom);
    int failures = 0;
    banner->OnAdFailedToLoad = [&](const std::string&) {
        // Counted before the reset, because the reset destroys the banner and with it the handler
        // that is running.
        ++failures;
        banner.reset();
    };
    banner->LoadAd({});
    // Two frames, so that the network also updates once more after the banner has gone.
    Run(32);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(banner, nullptr);

    Configure({"adnet.latency_ms=0", "adnet.video_seconds=1"});
    auto video = std::make_unique<sdk::RewardedAd>("v/1");
    video->LoadAd({});
    Run(16);
    video->Show();
    // The ad goes away in the middle of its showing. The network still counts down and has to be
    // closed as usual, with no ad left to call.
    video.reset();
    Run(2000);
    EXPECT_TRUE(sdk::AdNetwork::ShowingDone());
    EXPECT_TRUE(sdk::AdNetwork::CloseShowing());
}

TEST_F(AdNetworkTest, BannersSitAtTheirPlacesOnScreen) {
    Configure({"adnet.latency_ms=0"});
    sdk::AdNetwork::SetScreen(640, 1136);
    const sdk::AdSize strip =
        sdk::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(360);
    EXPECT_EQ(strip, (sdk::AdSize{360, 56}));
    sdk::BannerView bottom("b/1", strip, sdk::AdPosition::Bottom);
    sdk::BannerView big("b/2", sdk::AdSize::MediumRectangle(), sdk::AdPosition::Center);
    bottom.LoadAd({});
    big.LoadAd({});
    EXPECT_TRUE(sdk::AdNetwork::VisibleBanners().empty()) << "nothing before it has loaded";
    Run(16);
    const auto on = sdk::AdNetwork::VisibleBanners();
    ASSERT_EQ(on.size(), 2u);
    // The entries come in the order in which the banners were made and loaded: the strip first,
    // then the rectangle.
    const sdk::AdRect b = on[0].second;
    const sdk::AdRect m = on[1].second;
    EXPECT_FLOAT_EQ(b.width, 640);
    EXPECT_FLOAT_EQ(b.y + b.height, 1136);
    // The strip is stretched from 360 to the screen's 640, and its height by the same factor: 56 *
    // 640 / 360 is about 99.6.
    EXPECT_NEAR(b.height, 99.6, 0.1);
    EXPECT_NEAR(m.x + m.width / 2, 320, 0.01);
    EXPECT_NEAR(m.y + m.height / 2, 568, 0.01);
    // Hide and Destroy both take a banner off the list of visible ones, which goes from two to one
    // and then to none.
    big.Hide();
    EXPECT_EQ(sdk::AdNetwork::VisibleBanners().size(), 1u);
    bottom.Destroy();
    EXPECT_TRUE(sdk::AdNetwork::VisibleBanners().empty());
}

TEST_F(AdNetworkTest, AZeroSecondVideoPaysOnTheFirstUpdate) {
    Configure({"adnet.latency_ms=0", "adnet.video_seconds=0"});
    sdk::RewardedAd ad("v/1");
    Events e;
    e.Attach(ad);
    ad.LoadAd({});
    Run(16);
    ad.Show();
    // Show alone never finishes a video, even one of no length. The reward comes from Update, so a
    // handler is not called from inside Show.
    EXPECT_FALSE(sdk::AdNetwork::ShowingDone());
    Run(16);
    EXPECT_TRUE(sdk::AdNetwork::ShowingDone());
    EXPECT_TRUE(sdk::AdNetwork::CloseShowing());
    EXPECT_EQ(e.seen, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
}
