/*
 * Exercises the advertising manager from start-up to reward, using the local ad network and a
 * manual clock. An AdsWorld builds the manager; once the device is online a consent answer
 * arrives, the ad slots are built, and they load in the background as frames run. Tests then make
 * requests through the static TeskUtilsAds functions and watch the callback, the slots' state and
 * the network's showing ad. Configuration and ad network are static, so two worlds must not be
 * alive at once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Log.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Lifetime.h"
#include "services/TeskUtilsAds.h"
#include "support/AdsWorld.h"
#include "support/RecordingTaskCounter.h"

namespace {

// Collects answers in order, so a test sees both their values and how many came. The callback
// holds a pointer to this object, which must therefore stay in place for as long as an answer can
// arrive.
struct Answers {
    std::vector<bool> got;
    TeskUtilsAds::Callback Record() {
        return [this](bool ok) { got.push_back(ok); };
    }
};

bool InterstitialReady(const AdsWorld& w) {
    // The slots do not exist before a known consent answer, so the pointer is tested first; this
    // makes the function usable as a RunUntil condition from the first frame.
    return w.ads->_InterAds && w.ads->_InterAds->IsLoaded();
}

const VideoAds& Video1(const AdsWorld& w) {
    // There is no null test here: call it after the slots have been built.
    return w.ads->_VideoAds1->slot();
}

}  // namespace

TEST(TeskUtilsAds, StartsOnlineThenBuildsTheSlotsOnAKnownConsent) {
    AdsWorld w({}, /*online=*/false);
    w.Run(3000);
    EXPECT_FALSE(w.ads->isLinkAdsed);
    EXPECT_FALSE(sdk::MobileAds::initialized());
    EXPECT_EQ(w.ads->_IsChildAds, 0);

    w.Online(true);
    // One 16 ms frame is enough to notice the connection and ask for consent. The slots still have
    // to wait for the answer, which the next frames deliver.
    w.Run(16);
    EXPECT_TRUE(w.ads->isLinkAdsed);
    EXPECT_TRUE(sdk::MobileAds::appPauseOnBackground());
    // The consent answer comes on a later frame, as a native answer does.
    EXPECT_FALSE(w.ads->_VideoAds1);
    w.Run(32);
    EXPECT_TRUE(sdk::MobileAds::initialized());
    EXPECT_TRUE(sdk::Mediation::initialized() && sdk::Mediation::ageRestricted() &&
                sdk::Mediation::hasConsent());
    EXPECT_EQ(w.ads->_IsChildAds, 1);  // the defaults answer NON_PERSONALIZED
    ASSERT_TRUE(w.ads->_VideoAds1 && w.ads->_VideoAds2 && w.ads->_InterAds && w.ads->_TopAds &&
                w.ads->_BtmAds && w.ads->_BigAds);
    EXPECT_EQ(w.ads->_BigAds->slot()._AdSize, sdk::AdSize::MediumRectangle());
    // The strips span the screen: 360 dp on the desktop's 640 pixels.
    EXPECT_EQ(w.ads->_BtmAds->slot()._AdSize, (sdk::AdSize{360, 56}));
    EXPECT_TRUE(w.RunUntil([] { return TeskUtilsAds::CanLookVideo(); }, 2000));
    // The top banner has no identifiers and never loads.
    w.Run(30'000);
    EXPECT_EQ(w.ads->_TopAds->slot()._BannerView, nullptr);
}

TEST(TeskUtilsAds, ConsentAnswers) {
    struct Case {
        const char* consent;
        int first;  // _IsChildAds after the desktop's answer
        bool slotsBuilt;
    };
    // The two known answers set 2 and 1 and build the slots. An unknown or empty first answer
    // leaves the value at 0 and builds nothing, which is the state the requests below run into.
    for (const Case c : {Case{"PERSONALIZED", 2, true}, Case{"NON_PERSONALIZED", 1, true},
                         Case{"MAYBE_LATER", 0, false}, Case{"", 0, false}}) {
        SCOPED_TRACE(c.consent);
        AdsWorld w({std::string("native.consent=") + c.consent});
        w.Run(5000);
        EXPECT_EQ(w.ads->_IsChildAds, c.first);
        EXPECT_EQ(static_cast<bool>(w.ads->_VideoAds1), c.slotsBuilt);
        if (!c.slotsBuilt) {
            // No ads at all: every request answers no at once, banners do nothing.
            Answers a;
            TeskUtilsAds::OnShowVideo(a.Record());
            TeskUtilsAds::OnShowInterstitial(a.Record());
            TeskUtilsAds::OnShowBannerBtm();
            EXPECT_EQ(a.got, (std::vector<bool>{false, false}));
            EXPECT_FALSE(TeskUtilsAds::CanLookVideo());
            EXPECT_TRUE(sdk::AdNetwork::VisibleBanners().empty());
        }
    }
}

TEST(TeskUtilsAds, AnUnknownAnswerAfterAKnownOneBuildsTheSlotsAnew) {
    AdsWorld w;
    w.Run(1000);
    const VideoMgr* before = w.ads->_VideoAds1.get();
    // The first answer has already set 1. An unknown one now keeps that value and still rebuilds,
    // unlike an unknown first answer. The old pointer serves for comparison alone, since its
    // object has been replaced.
    w.ads->OkBack("SOMETHING_ELSE");
    EXPECT_EQ(w.ads->_IsChildAds, 1);
    EXPECT_NE(w.ads->_VideoAds1.get(), before);
    EXPECT_TRUE(w.RunUntil([] { return TeskUtilsAds::CanLookVideo(); }, 2000));
}

TEST(TeskUtilsAds, AFailedIdentifierMovesToTheNextAndTheSlotRetriesOnItsInterval) {
    struct Case {
        const char* key;
        const char* slot;
        float interval;
    };
    for (const Case c :
         {Case{"ads.video1", "video", 20}, Case{"ads.interstitial", "interstitial", 15},
          Case{"ads.banner_bottom", "banner", 15}}) {
        SCOPED_TRACE(c.slot);
        {
            // The first unit never fills, the second does.
            AdsWorld w(OnlySlots({std::string(c.key) + "=x/1,x/2", "adnet.unit_fill=x/1=0"}));
            w.Run(1000);
            // The three managers hold different slot types, so each branch is cast to the shared
            // base to give the conditional expression one type.
            const IAds& slot = c.slot == std::string("video")
                                   ? static_cast<const IAds&>(w.ads->_VideoAds1->slot())
                               : c.slot == std::string("interstitial")
                                   ? static_cast<const IAds&>(w.ads->_InterAds->slot())
                                   : static_cast<const IAds&>(w.ads->_BtmAds->slot());
            EXPECT_EQ(slot._Status, ADS_STATUS::DONE);
            // The index counts from 0, so 1 is x/2, reached after x/1 failed.
            EXPECT_EQ(slot._IdIndex, 1);
        }
        {
            // Neither fills: after the last the slot is idle and tries again, from the first
            // identifier, one interval after its previous automatic attempt began.
            AdsWorld w(OnlySlots({std::string(c.key) + "=x/1,x/2", "adnet.fill_rate=0"}));
            w.Run(1000);
            // Two identifiers, one failed load each: 2 answers within the first second, at a
            // latency of 100 ms.
            EXPECT_EQ(sdk::AdNetwork::loadsAnswered(), 2);
            const int tried = sdk::AdNetwork::loadsAnswered();
            // The first attempt began on the second frame (32 ms); nothing before its interval.
            const auto interval = static_cast<std::int64_t>(c.interval * 1000);
            // For the 20 s video slot this runs 18.9 s more, to about 19.9 s, just short of the
            // retry due near 20.03 s. The 250 ms that follow pass that point. The 15 s slots go
            // the same way, with 14.9 s and 15.03 s.
            w.Run(interval - 1000 - 100);
            // Pending and answered loads are added together so that a load counts from the moment
            // it starts, not from its answer.
            EXPECT_EQ(sdk::AdNetwork::pendingLoads() + sdk::AdNetwork::loadsAnswered(), tried);
            w.Run(250);
            EXPECT_GT(sdk::AdNetwork::pendingLoads() + sdk::AdNetwork::loadsAnswered(), tried);
            w.Run(500);
            // The retry goes through both identifiers again, so exactly two more answers arrive.
            EXPECT_EQ(sdk::AdNetwork::loadsAnswered(), tried + 2);
        }
    }
}

TEST(TeskUtilsAds, NoIdentifiersAnywhereLoadsNothingAndAnswersNo) {
    AdsWorld w(OnlySlots({}));
    // A minute covers several retry intervals, so an empty list must not start a load on a retry
    // either.
    w.Run(60'000);
    EXPECT_EQ(sdk::AdNetwork::loadsAnswered(), 0);
    Answers a;
    TeskUtilsAds::OnShowVideo(a.Record());
    TeskUtilsAds::OnShowInterstitial(a.Record());
    TeskUtilsAds::OnShowBannerBtm();
    TeskUtilsAds::OnShowBigBanner();
    w.Run(1000);
    EXPECT_EQ(a.got, (std::vector<bool>{false, false}));
    EXPECT_TRUE(sdk::AdNetwork::VisibleBanners().empty());
}

TEST(TeskUtilsAds, FillRateZeroAnswersNoAtOnceAndCountsNoVideo) {
    // Declared before the world and so destroyed after it, which keeps the counter in place while
    // the manager can still report to it.
    RecordingTaskCounter tasks;
    AdsWorld w({"adnet.fill_rate=0"});
    w.Run(60'000);
    EXPECT_FALSE(TeskUtilsAds::CanLookVideo());
    Answers a;
    TeskUtilsAds::OnShowVideo(a.Record());
    EXPECT_EQ(a.got, std::vector<bool>{false});  // before OnShowVideo returned
    TeskUtilsAds::OnShowInterstitial(a.Record());
    EXPECT_EQ(a.got, (std::vector<bool>{false, false}));
    EXPECT_TRUE(tasks.events.empty());
    // A refused request must not leave its callback behind: a stored one counts as a request in
    // progress and would hold back the interstitial shown on return to the game.
    EXPECT_FALSE(w.ads->_CallBack);
}

TEST(TeskUtilsAds, AVideoPaysWhenItsCountdownHasRunOutAndThenCountsTheTask) {
    RecordingTaskCounter tasks;
    AdsWorld w;
    ASSERT_TRUE(w.RunUntil([] { return TeskUtilsAds::CanLookVideo(); }));
    std::vector<std::string> order;
    TeskUtilsAds::OnShowVideo([&](bool ok) {
        order.emplace_back(ok ? "paid" : "unpaid");
        // Recording how many task events exist at this moment proves the order: 0 means that the
        // callback ran before the task was counted.
        order.push_back(std::to_string(tasks.events.size()) + " tasks");
    });
    ASSERT_TRUE(sdk::AdNetwork::showing());
    EXPECT_EQ(sdk::AdNetwork::showing()->kind, sdk::AdKind::Rewarded);
    // Opening frees the slot to load the next video while this one plays.
    EXPECT_EQ(Video1(w)._Status, ADS_STATUS::NONE);
    // The reward falls due at 15 s. At 14.9 s nothing has been paid, and 200 ms later it has.
    w.Run(14'900);
    EXPECT_TRUE(order.empty());
    w.Run(200);
    EXPECT_EQ(order, (std::vector<std::string>{"paid", "0 tasks"}));
    EXPECT_EQ(tasks.events,
              (std::vector<RecordingTaskCounter::Event>{{TaskType::LOOK_ADS, 1, false},
                                                        {TaskType::LOOK_ADS_EVE_DAY, 1, false}}));
    // Closing after the reward pays nothing more.
    EXPECT_TRUE(sdk::AdNetwork::CloseShowing());
    w.Run(100);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(tasks.events.size(), 2u);
}

TEST(TeskUtilsAds, AVideoClosedEarlyPaysNothingAndItsCallerHearsNo) {
    RecordingTaskCounter tasks;
    AdsWorld w;
    ASSERT_TRUE(w.RunUntil([] { return TeskUtilsAds::CanLookVideo(); }));
    Answers a;
    TeskUtilsAds::OnShowVideo(a.Record());
    // Closed at 14 s, one second before the reward. The further 16 s run well past the 15 s mark
    // to show that no late payment follows the no.
    w.Run(14'000);
    EXPECT_TRUE(sdk::AdNetwork::CloseShowing());
    w.Run(16'000);
    EXPECT_EQ(a.got, std::vector<bool>{false});
    EXPECT_TRUE(tasks.events.empty());
    EXPECT_FALSE(w.ads->_CallBack);
}

TEST(TeskUtilsAds, AnAdThatFailsToShowAnswersNo) {
    for (const char* kind : {"video", "interstitial"}) {
        SCOPED_TRACE(kind);
        // Loading succeeds here and showing is what fails. The second video slot is emptied
        // because it would otherwise be able to serve the request.
        AdsWorld w({"adnet.show_fail=pelmora-pub-7203/4100000003,pelmora-pub-7203/4100000005",
                    "ads.video2=[]"});
        ASSERT_TRUE(
            w.RunUntil([&] { return TeskUtilsAds::CanLookVideo() && InterstitialReady(w); }));
        Answers a;
        if (kind == std::string("video")) {
            TeskUtilsAds::OnShowVideo(a.Record());
        } else {
            TeskUtilsAds::OnShowInterstitial(a.Record());
        }
        EXPECT_FALSE(sdk::AdNetwork::showing());
        w.Run(32);
        EXPECT_EQ(a.got, std::vector<bool>{false});
    }
}

TEST(TeskUtilsAds, TheSecondVideoSlotServesWhenTheFirstHasNone) {
    // With no identifiers in the first slot, the unit shown below has to come from the second. The
    // null callback is accepted as well.
    AdsWorld w({"ads.video1=[]"});
    ASSERT_TRUE(w.RunUntil([] { return TeskUtilsAds::CanLookVideo(); }));
    TeskUtilsAds::OnShowVideo(nullptr);
    ASSERT_TRUE(sdk::AdNetwork::showing());
    EXPECT_EQ(sdk::AdNetwork::showing()->unitId, "pelmora-pub-7203/4100000004");
}

TEST(TeskUtilsAds, AnInterstitialReportsWhenItOpensAndClosesAfterItsCountdown) {
    AdsWorld w;
    ASSERT_TRUE(w.RunUntil([&] { return InterstitialReady(w); }));
    Answers a;
    TeskUtilsAds::OnShowInterstitial(a.Record());
    w.Run(16);
    // An interstitial answers when it opens, unlike a video, which answers when it has paid or was
    // closed. Closing it later must not add a second answer.
    EXPECT_EQ(a.got, std::vector<bool>{true});
    EXPECT_FALSE(sdk::AdNetwork::CloseShowing());  // not before its close button appears
    w.Run(3000);
    EXPECT_TRUE(sdk::AdNetwork::CloseShowing());
    w.Run(100);
    EXPECT_EQ(a.got, std::vector<bool>{true});
}

TEST(TeskUtilsAds, BannersAppearWhenWantedAndStayHiddenWhenHiddenBeforeTheyLoad) {
    {
        AdsWorld w(OnlySlots({"ads.banner_bottom=b/1", "adnet.latency_ms=1000"}));
        // The load takes 1000 ms, so at 50 ms the request finds nothing to show and has to be
        // remembered. Another 1100 ms brings the total to 1150 ms, and the banner appears without
        // a second request.
        w.Run(50);
        TeskUtilsAds::OnShowBannerBtm();  // before it has loaded
        EXPECT_TRUE(sdk::AdNetwork::VisibleBanners().empty());
        w.Run(1100);
        ASSERT_EQ(sdk::AdNetwork::VisibleBanners().size(), 1u);
        EXPECT_EQ(sdk::AdNetwork::VisibleBanners()[0].first->position(), sdk::AdPosition::Bottom);
        TeskUtilsAds::BtmBannerDestory();
        EXPECT_TRUE(sdk::AdNetwork::VisibleBanners().empty());
        // Hiding keeps the loaded banner: the next request shows it at once.
        TeskUtilsAds::OnShowBannerBtm();
        EXPECT_EQ(sdk::AdNetwork::VisibleBanners().size(), 1u);
    }
    // The block above has ended, so the first world has reset the shared configuration and ad
    // network before this one loads its own.
    AdsWorld h(OnlySlots({"ads.banner_big=b/2", "adnet.latency_ms=1000"}));
    h.Run(50);
    TeskUtilsAds::OnShowBigBanner();
    TeskUtilsAds::BigBannerDestory();
    h.Run(1100);
    // Hiding withdraws the earlier request but does not cancel the load: the banner finishes as
    // DONE and stays out of sight.
    EXPECT_EQ(h.ads->_BigAds->slot()._Status, ADS_STATUS::DONE);
    EXPECT_TRUE(sdk::AdNetwork::VisibleBanners().empty());
}

TEST(TeskUtilsAds, ReturningAfterMoreThanTenSecondsShowsAnInterstitial) {
    struct Case {
        std::int64_t awayMs;
        bool pending;  // a request waits for its answer
        bool shown;
    };
    // The limit is strict: exactly 10 000 ms away shows nothing, while 10 500 ms does. In the last
    // case 30 s would be long enough, but the waiting request holds the interstitial back.
    for (const Case c : {Case{5000, false, false}, Case{10'000, false, false},
                         Case{10'500, false, true}, Case{30'000, true, false}}) {
        SCOPED_TRACE(c.awayMs);
        AdsWorld w;
        ASSERT_TRUE(w.RunUntil([&] { return InterstitialReady(w); }));
        if (c.pending) {
            // Stored directly, to stand for a request still waiting without having to play an ad.
            w.ads->_CallBack = [](bool) {};
        }
        w.loop.SetFocus(false);
        w.Run(c.awayMs);
        w.loop.SetFocus(true);
        EXPECT_EQ(sdk::AdNetwork::showing().has_value(), c.shown);
    }
}

TEST(TeskUtilsAds, ACallbackWhoseWindowClosedDuringTheVideoStillPaysOnce) {
    // A window's reward as the result windows pay it: the callback holds the amount and the
    // wallet, and the window's own part (the coin flight) only while the window lives.
    struct Wallet {
        int coins = 0;
    };
    struct Window {
        ui::Lifetime life;
        int flights = 0;
    };
    auto wallet = std::make_shared<Wallet>();
    auto window = std::make_unique<Window>();
    AdsWorld w;
    ASSERT_TRUE(w.RunUntil([] { return TeskUtilsAds::CanLookVideo(); }));
    // The wallet is held by shared ownership, so it outlives the window. The raw window pointer
    // may dangle and is to be used only after the token shows that the window still lives.
    TeskUtilsAds::OnShowVideo([wallet, life = window->life.token(), win = window.get()](bool ok) {
        if (!ok) {
            return;
        }
        wallet->coins += 120;
        if (!life.expired()) {
            ++win->flights;
        }
    });
    w.Run(5000);
    window.reset();  // the window closes while the video plays
    // 5 s and 11 s make 16 s, past the reward at 15 s, so payment comes after the window has gone:
    // the 120 coins are added and the coin flight is skipped.
    w.Run(11'000);
    EXPECT_EQ(wallet->coins, 120);
    ASSERT_TRUE(sdk::AdNetwork::CloseShowing());
    // A second video does not reach the first callback again.
    ASSERT_TRUE(w.RunUntil([] { return TeskUtilsAds::CanLookVideo(); }));
    TeskUtilsAds::OnShowVideo(nullptr);
    w.Run(16'000);
    // Still 120, not 240: the first callback was released once it had paid, so a later video with
    // no callback cannot reach it.
    EXPECT_EQ(wallet->coins, 120);
}

TEST(TeskUtilsAds, AConsentAnswerWhileAVideoPlaysRebuildsTheSlotsOnlyAfterItPaid) {
    AdsWorld w;
    ASSERT_TRUE(w.RunUntil([] { return TeskUtilsAds::CanLookVideo(); }));
    Answers a;
    TeskUtilsAds::OnShowVideo(a.Record());
    const VideoMgr* playing = w.ads->_VideoAds1.get();
    // The new value is stored at once, but the rebuild has to wait: replacing the slot now could
    // destroy the playing ad before its reward is paid.
    w.ads->OkBack("PERSONALIZED");
    EXPECT_EQ(w.ads->_IsChildAds, 2);
    EXPECT_EQ(w.ads->_VideoAds1.get(), playing);
    w.Run(16'000);
    EXPECT_EQ(a.got, std::vector<bool>{true});
    EXPECT_TRUE(sdk::AdNetwork::CloseShowing());
    // After the close, two frames are enough for the postponed rebuild to put new slots in place.
    w.Run(32);
    EXPECT_NE(w.ads->_VideoAds1.get(), playing);
    EXPECT_TRUE(w.RunUntil([] { return TeskUtilsAds::CanLookVideo(); }));
}

TEST(TeskUtilsAds, TheSlotLoadingTheNextVideoWhileOnePlaysKeepsThatOnesReward) {
    AdsWorld w(OnlySlots({"ads.video1=v/1"}));
    // Past the slot's interval: opening the video lets it start the next load at once.
    w.Run(25'000);
    ASSERT_TRUE(TeskUtilsAds::CanLookVideo());
    Answers a;
    TeskUtilsAds::OnShowVideo(a.Record());
    // Kept to compare addresses: once the next load begins, the slot holds a different ad object
    // while this one is still on screen.
    const sdk::RewardedAd* playing = Video1(w)._RewardedAd.get();
    w.Run(1000);
    EXPECT_NE(Video1(w)._RewardedAd.get(), playing);
    EXPECT_TRUE(TeskUtilsAds::CanLookVideo()) << "the next video is ready";
    w.Run(15'000);
    // 1 s and 15 s pass the reward time of the first video. Its answer still arrives, so the
    // reward does not depend on the slot still holding that ad.
    EXPECT_EQ(a.got, std::vector<bool>{true});
}
