// The ads through the real program, headless, driven by the automation commands.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

using Session = testsupport::HeadlessSession;

// The ads need a network; the desktop is told it has one whatever this machine's is.
Session RunGame(const testsupport::TempDir& dir, const std::vector<std::string>& lines,
                const std::string& args = {}) {
    // The trailing space keeps the caller's arguments apart from this one. They come last on
    // purpose: the offline case below names native.network again and expects its own value to win
    // over "online".
    return testsupport::RunScriptLines(dir, lines, "--config native.network=online " + args);
}

}  // namespace

// One session covers three requests in turn: a video closed early, a video watched to its end and
// an interstitial. The commands all run before the first check, so each expectation reads a
// snapshot by the id its command carried, not the state at the end of the run.
TEST(AdsEndToEnd, TheHomeScreensBannerAndAVideoClosedEarlyOrWatched) {
    const testsupport::TempDir dir("ads");
    const Session s = RunGame(dir, {
                                       R"({"cmd":"advance","ms":2500})",
                                       R"({"cmd":"ads","id":1})",
                                       R"({"cmd":"tree","path":"MainWnd","depth":1,"id":2})",
                                       R"({"cmd":"ad_request","kind":"video","id":3})",
                                       R"({"cmd":"advance","ms":5000})",
                                       R"({"cmd":"ads","id":4})",
                                       R"({"cmd":"tap","path":"MainWnd/LoginBtn","id":5})",
                                       R"({"cmd":"ad_close","id":6})",
                                       R"({"cmd":"ads","id":7})",
                                       R"({"cmd":"advance","ms":25000})",
                                       R"({"cmd":"ad_request","kind":"video","id":8})",
                                       R"({"cmd":"ad_finish","id":9})",
                                       R"({"cmd":"ad_request","kind":"interstitial","id":10})",
                                       R"({"cmd":"ad_close","id":11})",
                                       R"({"cmd":"ad_finish","id":12})",
                                       R"({"cmd":"ads","id":13})",
                                       R"({"cmd":"log","id":14})",
                                   });
    // Stops here if the run gave no answers at all, since every check below reads one.
    ASSERT_FALSE(s.answers.empty());
    const nlohmann::json& home = s.Answer(1);
    EXPECT_EQ(home["consent"], 1);
    EXPECT_EQ(home["video_ready"], true);
    // Fatal rather than EXPECT, because the next line reads element 0.
    ASSERT_EQ(home["banners"].size(), 1u);
    const auto& banner = home["banners"][0];
    EXPECT_EQ(banner["position"], "bottom");
    // In "global" the entry at index 1 is the top edge and the one at index 3 the height, so their
    // sum is the bottom edge. The strip has to end at 1136, give or take 0.01 for rounding.
    const double bannerTop = banner["global"][1].get<double>();
    EXPECT_NEAR(bannerTop + banner["global"][3].get<double>(), 1136, 0.01);
    // No button of the home screen lies under the strip.
    for (const auto& c : s.Answer(2)["tree"]["children"]) {
        // The tree was asked for with depth 1, so this looks at the window's direct children and
        // skips those that are not buttons. A button may touch the strip's top edge but not reach
        // below it.
        if (c["type"] == "button") {
            const double bottom = c["global"][1].get<double>() + c["global"][3].get<double>();
            EXPECT_LE(bottom, bannerTop) << c["name"];
        }
    }

    const nlohmann::json& playing = s.Answer(4)["overlay"];
    EXPECT_EQ(playing["kind"], "video");
    // The video has run for the 5000 ms advanced since the request, so 10 s left means a length of
    // 15 s. The tolerance of 0.05 s leaves room for time that moves in whole frames.
    EXPECT_NEAR(playing["seconds_left"].get<double>(), 10, 0.05);
    EXPECT_EQ(playing["path"], "AdOverlay");
    // The video lies over the game and takes its taps.
    EXPECT_EQ(s.Answer(5)["ok"], false);
    // Closing after 5 of the 15 seconds earns nothing, and the requester is still told, with
    // result false.
    EXPECT_EQ(s.Answer(6)["rewarded"], false);
    EXPECT_EQ(s.Answer(7)["overlay"], nullptr);
    // Requests are numbered from 1 in the order they were made, separately from the command ids:
    // the video asked for by command 3 is request 1.
    EXPECT_EQ(s.Answer(7)["reports"],
              nlohmann::json::parse(R"([{"request":1,"kind":"video","result":false}])"));

    EXPECT_EQ(s.Answer(9)["rewarded"], true);
    // The count ends on a frame boundary, not at exactly 15000: 15008 is 938 × 16, the first
    // multiple of 16 ms past the 15 s length.
    EXPECT_EQ(s.Answer(9)["watched_ms"], 15008);
    EXPECT_EQ(s.Answer(11)["ok"], false) << "an interstitial is not closed before its countdown";
    // The refused close left the interstitial up, so ad_finish still finds it and names its kind.
    EXPECT_EQ(s.Answer(12)["kind"], "interstitial");
    // Reports pile up over the session in request order. The refused close adds none, so the
    // interstitial appears once, with the result from its finish.
    EXPECT_EQ(s.Answer(13)["reports"], nlohmann::json::parse(R"([
        {"request":1,"kind":"video","result":false},
        {"request":2,"kind":"video","result":true},
        {"request":3,"kind":"interstitial","result":true}])"));
    // The whole sequence, refused commands included, must leave the log without entries.
    EXPECT_EQ(s.Answer(14)["entries"], nlohmann::json::array());
}

// The bottom strip stays on screen while the player picks a language: it is labelled anew at
// once, as the open windows are.
TEST(AdsEndToEnd, TheBottomStripTakesALanguageChosenWhileItShows) {
    const testsupport::TempDir dir("adlanguage");
    const Session s = RunGame(dir, {
                                       R"({"cmd":"advance","ms":2500})",
                                       R"({"cmd":"tree","path":"AdBanner","depth":1,"id":1})",
                                       R"({"cmd":"language","value":"Russian"})",
                                       R"({"cmd":"tree","path":"AdBanner","depth":1,"id":2})",
                                       R"({"cmd":"language","value":"Arabic"})",
                                       R"({"cmd":"tree","path":"AdBanner","depth":1,"id":3})",
                                   });
    // Finds the strip's label by name in a tree answer. When it is missing, the returned text
    // names the answer, so the failed comparison shows which snapshot lacked it.
    const auto label = [&s](int id) -> std::string {
        for (const auto& c : s.Answer(id)["tree"]["children"]) {
            if (c["name"] == "adLabel") {
                return c["text"];
            }
        }
        return "no adLabel in answer " + std::to_string(id);
    };
    // No advance command stands between a language change and the next tree, so the new text may
    // not depend on game time passing.
    EXPECT_EQ(label(1), "Advertisement");
    EXPECT_EQ(label(2), "Реклама");
    EXPECT_EQ(label(3), "إعلان");
}

// Each way of having no ads must end alike for the caller: no banner, no overlay and a video
// request answered with false. What differs is how far the set-up got. With a fill rate of 0
// consent is 1 and the slots exist but stay unfilled; in the other cases consent is 0 and there is
// no video1 slot.
TEST(AdsEndToEnd, ConfigurationsWithoutAds) {
    struct Case {
        const char* args;
        int consent;
        // Whether the slot video1 is expected to exist as an object, whatever its loading came to.
        bool slots;
    };
    for (const Case c :
         {Case{"--config adnet.fill_rate=0", 1, true}, Case{"--config native.consent=", 0, false},
          Case{"--config native.consent=LATER", 0, false},
          Case{"--config native.network=offline", 0, false}}) {
        SCOPED_TRACE(c.args);
        // Made anew on each pass, so no case starts from data stored by the one before.
        const testsupport::TempDir dir("noads");
        // The 30 s come before the request, far longer than the 2.5 s after which the first test
        // already has a video ready, so a missing ad is not just one still loading.
        const Session s = RunGame(dir,
                                  {
                                      R"({"cmd":"advance","ms":30000})",
                                      R"({"cmd":"ad_request","kind":"video","id":1})",
                                      R"({"cmd":"ads","id":2})",
                                      R"({"cmd":"ad_close","id":3})",
                                  },
                                  c.args);
        const nlohmann::json& ads = s.Answer(2);
        EXPECT_EQ(ads["consent"], c.consent);
        EXPECT_EQ(ads["slots"]["video1"].is_object(), c.slots);
        EXPECT_EQ(ads["video_ready"], false);
        EXPECT_EQ(ads["banners"], nlohmann::json::array());
        EXPECT_EQ(ads["overlay"], nullptr);
        // The caller hears no at once.
        EXPECT_EQ(ads["reports"],
                  nlohmann::json::parse(R"([{"request":1,"kind":"video","result":false}])"));
        // With no overlay up there is nothing to close, so the command is refused.
        EXPECT_EQ(s.Answer(3)["ok"], false);
    }
}

// The slot gets two identifiers separated by a comma, and the first is given a fill of 0. Loading
// has to move on to the second by itself within the 3 s advanced, before any video is requested.
TEST(AdsEndToEnd, ASlotWhoseFirstIdentifierFailsLoadsTheNext) {
    const testsupport::TempDir dir("fallback");
    const Session s = RunGame(dir,
                              {
                                  R"({"cmd":"advance","ms":3000})",
                                  R"({"cmd":"ads","id":1})",
                                  R"({"cmd":"ad_request","kind":"video","id":2})",
                                  R"({"cmd":"ads","id":3})",
                              },
                              "--config ads.video1=pelmora-pub-7203/4100000091,pelmora-pub-7203/"
                              "4100000092 --config adnet.unit_fill=pelmora-pub-7203/4100000091=0");
    const nlohmann::json& v = s.Answer(1)["slots"]["video1"];
    EXPECT_EQ(v["status"], "DONE");
    // Counted from 0, so 1 is the second identifier in the list.
    EXPECT_EQ(v["index"], 1);
    EXPECT_EQ(v["unit"], "pelmora-pub-7203/4100000092");
    // The overlay must play the unit that loaded, not the first one configured.
    EXPECT_EQ(s.Answer(3)["overlay"]["unit"], "pelmora-pub-7203/4100000092");
}

// Two absences sit on either side of the limit: 5000 ms away brings nothing on return, 10500 ms
// brings the interstitial. Both ads snapshots are taken straight after the focus returns, with no
// time advanced between.
TEST(AdsEndToEnd, ReturningToTheGameAfterMoreThanTenSecondsShowsAnInterstitial) {
    const testsupport::TempDir dir("focus");
    const Session s = RunGame(dir, {
                                       R"({"cmd":"advance","ms":2500})",
                                       R"({"cmd":"focus","value":false})",
                                       R"({"cmd":"advance","ms":5000})",
                                       R"({"cmd":"focus","value":true,"id":1})",
                                       R"({"cmd":"ads","id":2})",
                                       R"({"cmd":"focus","value":false})",
                                       R"({"cmd":"advance","ms":10500})",
                                       R"({"cmd":"focus","value":true})",
                                       R"({"cmd":"ads","id":3})",
                                       R"({"cmd":"focus","value":"yes","id":4})",
                                   });
    EXPECT_EQ(s.Answer(1)["focus"], true);
    EXPECT_EQ(s.Answer(2)["overlay"], nullptr);
    EXPECT_EQ(s.Answer(3)["overlay"]["kind"], "interstitial");
    // The focus value has to be a JSON boolean; a string such as "yes" is refused rather than
    // converted.
    EXPECT_EQ(s.Answer(4)["ok"], false);
}
