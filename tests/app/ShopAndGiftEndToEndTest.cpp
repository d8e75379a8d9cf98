// The shop, the online gift and the board's two panels through the real program, headless,
// driven by taps as a player would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

using Session = testsupport::HeadlessSession;
using json = nlohmann::json;

// The ads need a network; the desktop is told it has one whatever this machine's is. The same
// folder is the same data folder, so a second run is a restart.
Session RunGame(const testsupport::TempDir& dir, const std::vector<std::string>& lines) {
    return testsupport::RunScriptLines(dir, lines, "--config native.network=online");
}

// Names come back in the order of the answer, duplicates included. Tests that compare the whole
// vector therefore also fail on an unexpected extra window.
std::vector<std::string> WindowNames(const json& answer) {
    std::vector<std::string> names;
    for (const json& w : answer["windows"]) {
        names.push_back(w["name"]);
    }
    return names;
}

std::string Text(const json& answer) {
    // An object without a "text" member yields the marker, so a failed comparison prints something
    // readable instead of throwing.
    return answer["object"].value("text", "<no text>");
}

// A wait that started a moment ago (the home screen is built a little after the start).
bool FreshWait(const std::string& label) {
    // The rfind call with position 0 is a starts-with test, so 00:14:50 to 00:14:59 pass as well
    // as the full quarter of an hour. A label of 00:14:49 fails.
    return label == "00:15:00" || label.rfind("00:14:5", 0) == 0;
}

// For checks that care about one window only and must not depend on what else is open, such as a
// toast.
bool HasWindow(const json& answer, const std::string& name) {
    for (const std::string& n : WindowNames(answer)) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Two sessions share one folder. The first takes a plain gift of 35 and then a gift of 40 paid
// four times over. The second shows that the coins survive a restart while the countdown and the
// gift's size start over. Each "id" in a script ties that command to Answer(id), and the ids are
// counted afresh in each session.
TEST(ShopAndGiftEndToEnd, TheGiftButtonPaysAGrowingGiftThatStartsAgainAfterARestart) {
    const testsupport::TempDir dir("gift");
    // Time passes only as the script advances it: 900000 ms is the whole 15-minute wait. The short
    // advances after taps let windows open or close and coins arrive before the next command looks
    // at them.
    const Session first =
        RunGame(dir, {
                         R"({"cmd":"advance","ms":2500})",
                         R"({"cmd":"object","path":"MainWnd/libaoBtn","id":1})",
                         // Tapped before the time is up: nothing opens.
                         R"({"cmd":"tap","path":"MainWnd/libaoBtn"})",
                         R"({"cmd":"windows","id":2})",
                         R"({"cmd":"advance","ms":900000})",
                         R"({"cmd":"object","path":"MainWnd/libaoBtn","id":3})",
                         R"({"cmd":"tap","path":"MainWnd/libaoBtn"})",
                         R"({"cmd":"advance","ms":600})",
                         R"({"cmd":"object","path":"OnlineRewradWnd/title","id":4})",
                         R"({"cmd":"object","path":"OnlineRewradWnd/descLab","id":5})",
                         R"({"cmd":"object","path":"MainWnd/libaoBtn","id":6})",
                         R"({"cmd":"tap","path":"OnlineRewradWnd/ClaimBtn"})",
                         R"({"cmd":"advance","ms":2500})",
                         R"({"cmd":"wallet","id":7})",
                         R"({"cmd":"windows","id":8})",
                         // The second gift, quadrupled by a video.
                         R"({"cmd":"advance","ms":900000})",
                         R"({"cmd":"tap","path":"MainWnd/libaoBtn"})",
                         R"({"cmd":"advance","ms":600})",
                         R"({"cmd":"object","path":"OnlineRewradWnd/title","id":9})",
                         R"({"cmd":"tap","path":"OnlineRewradWnd/DoubleClaimBtn"})",
                         R"({"cmd":"ad_finish","id":10})",
                         R"({"cmd":"advance","ms":2500})",
                         R"({"cmd":"wallet","id":11})",
                         R"({"cmd":"analytics","id":12})",
                         R"({"cmd":"log","id":13})",
                     });
    // Checked first and fatally, because the answers below mean little if the program did not end
    // normally.
    ASSERT_EQ(first.status, 0);
    EXPECT_TRUE(FreshWait(Text(first.Answer(1)))) << Text(first.Answer(1));
    // The exact list shows that the early tap opened neither the gift window nor anything else.
    EXPECT_EQ(WindowNames(first.Answer(2)), std::vector<std::string>{"MainWnd"});
    // By now the script has run for 902.5 seconds, more than the 900 of the wait, and the label
    // rests at zero until the gift is opened.
    EXPECT_EQ(Text(first.Answer(3)), "00:00:00");
    EXPECT_EQ(Text(first.Answer(4)), "x35");
    // The amount promised here is the one the next gift must show: Answer(9) reads x40.
    EXPECT_EQ(Text(first.Answer(5)), "You can claim 40 coins next time!");
    // The wait starts again when the window opens, before anything is claimed.
    EXPECT_TRUE(FreshWait(Text(first.Answer(6)))) << Text(first.Answer(6));
    // The folder was new, so the balance is the gift alone.
    EXPECT_EQ(first.Answer(7)["coins"], 35);
    // The quarter of an hour also reached an online-time task, whose toast may show.
    std::vector<std::string> after = WindowNames(first.Answer(8));
    // Removes the toast's name if it is there and does nothing otherwise, so the comparison still
    // demands that the gift window has closed after the claim.
    std::erase(after, "TipWnd");
    EXPECT_EQ(after, std::vector<std::string>{"MainWnd"});
    EXPECT_EQ(Text(first.Answer(9)), "x40");
    // The video ran to its end and the program reports it as rewarded, which is the condition for
    // the fourfold payment below.
    EXPECT_EQ(first.Answer(10)["rewarded"], true);
    // 35 from the first gift and 4 * 40 = 160 from the second make 195, the balance the second
    // session starts from.
    EXPECT_EQ(first.Answer(11)["coins"], 35 + 4 * 40);
    std::vector<std::string> labels;
    // Keeps the coin income events in the order they were sent. Events without an id count as an
    // empty id and are passed over.
    for (const json& e : first.Answer(12)["events"]) {
        if (e.value("id", "") == "GET_COIN") {
            labels.push_back(e["label"]);
        }
    }
    // The number after the colon is the amount paid. The video gift is reported once with its full
    // 160, not as 40 and a later 120.
    EXPECT_EQ(labels, (std::vector<std::string>{"在线礼包:35", "在线礼包 看了视频:160"}));
    // Read at the end of the script, after all the taps. Any entry fails the test and is printed.
    EXPECT_TRUE(first.Answer(13)["entries"].empty()) << first.Answer(13).dump();

    // Started on the folder the first session left, with no preset, so whatever it knows comes
    // from stored data.
    const Session second =
        RunGame(dir, {
                         R"({"cmd":"advance","ms":2500})",
                         R"({"cmd":"object","path":"MainWnd/libaoBtn","id":1})",
                         R"({"cmd":"advance","ms":900000})",
                         R"({"cmd":"tap","path":"MainWnd/libaoBtn"})",
                         R"({"cmd":"advance","ms":600})",
                         R"({"cmd":"object","path":"OnlineRewradWnd/title","id":2})",
                         R"({"cmd":"tap","path":"OnlineRewradWnd/close_btn"})",
                         R"({"cmd":"advance","ms":2500})",
                         R"({"cmd":"wallet","id":3})",
                     });
    ASSERT_EQ(second.status, 0);
    EXPECT_TRUE(FreshWait(Text(second.Answer(1)))) << "the wait is not kept across a restart";
    // The growth to 40 and beyond lasts only for one run of the program, so the first gift after a
    // restart is the smallest again.
    EXPECT_EQ(Text(second.Answer(2)), "x35");
    // The window was left by its close button, not by ClaimBtn, and the plain gift is paid all the
    // same: 195 + 35 = 230.
    EXPECT_EQ(second.Answer(3)["coins"], 195 + 35);
}

// One session goes through the shop twice: from the home screen, with one video watched to the end
// and one broken off, and then from the board. The banner is looked at with the shop open and
// again after it has closed.
TEST(ShopAndGiftEndToEnd, TheShopOpensFromTheCoinDisplaysAndPays120PerWatchedVideo) {
    const testsupport::TempDir dir("shop");
    // Spliced into the raw strings below. The piece before it ends with the opening quote of the
    // JSON value and the piece after it begins with the closing one, so the path itself must
    // contain no quotes.
    const std::string freeBtn = "ShopWnd/list/ShopFreeItem/freeBtn";
    const Session s = RunGame(dir, {
                                       R"({"cmd":"advance","ms":5000})",
                                       R"({"cmd":"tap","path":"MainWnd/CoinBtn"})",
                                       R"({"cmd":"advance","ms":800})",
                                       R"({"cmd":"ads","id":1})",
                                       R"({"cmd":"object","path":")" + freeBtn + R"(","id":2})",
                                       R"({"cmd":"tap","path":")" + freeBtn + R"("})",
                                       R"({"cmd":"ad_finish"})",
                                       R"({"cmd":"advance","ms":2000})",
                                       R"({"cmd":"wallet","id":3})",
                                       // Closed early: nothing.
                                       R"({"cmd":"advance","ms":5000})",
                                       R"({"cmd":"tap","path":")" + freeBtn + R"("})",
                                       R"({"cmd":"advance","ms":3000})",
                                       R"({"cmd":"ad_close"})",
                                       R"({"cmd":"advance","ms":2000})",
                                       R"({"cmd":"wallet","id":4})",
                                       R"({"cmd":"tap","path":"ShopWnd/close_btn"})",
                                       R"({"cmd":"advance","ms":1000})",
                                       R"({"cmd":"windows","id":5})",
                                       R"({"cmd":"ads","id":6})",
                                       // From the board's coin display too.
                                       R"({"cmd":"tap","path":"MainWnd/LoginBtn"})",
                                       R"({"cmd":"advance","ms":2000})",
                                       R"({"cmd":"tap","path":"GameWnd/CoinBtn"})",
                                       R"({"cmd":"advance","ms":800})",
                                       R"({"cmd":"windows","id":7})",
                                       R"({"cmd":"log","id":8})",
                                   });
    ASSERT_EQ(s.status, 0);
    EXPECT_TRUE(s.Answer(1)["banners"].empty()) << "the bottom banner hides while the shop is open";
    // The free item can be tapped at this point. Were it grayed, the missing coins below would
    // have another cause than the payment.
    EXPECT_EQ(s.Answer(2)["object"]["grayed"], false);
    EXPECT_EQ(s.Answer(3)["coins"], 120);
    // The second video was closed after 3 seconds, so the balance stays at the 120 of the first.
    EXPECT_EQ(s.Answer(4)["coins"], 120);
    EXPECT_FALSE(HasWindow(s.Answer(5), "ShopWnd"));
    // Fatal on a wrong count, because the next line indexes the first banner. Together with
    // Answer(1) it shows that the banner comes back when the shop closes.
    ASSERT_EQ(s.Answer(6)["banners"].size(), 1u);
    EXPECT_EQ(s.Answer(6)["banners"][0]["position"], "bottom");
    // Only the shop is looked for, since the board it was opened from may be listed too.
    EXPECT_TRUE(HasWindow(s.Answer(7), "ShopWnd"));
    EXPECT_TRUE(s.Answer(8)["entries"].empty()) << s.Answer(8).dump();
}

// The first run meets the explanation, closes it and plays on. The second run repeats only the
// opening steps in the same folder, so a difference in Answer(1) can come only from what the first
// run stored.
TEST(ShopAndGiftEndToEnd, TheBombIsExplainedOnceAndTheHelpPanelOpensFromTheBoard) {
    const testsupport::TempDir dir("bomb-tip");
    // Level 3 arms a bomb tile.
    const std::vector<std::string> start = {
        R"({"cmd":"preset","values":{"IsGuide":1,"LLKMaxNum":3}})",
        R"({"cmd":"advance","ms":2500})",
        R"({"cmd":"tap","path":"MainWnd/LoginBtn"})",
        R"({"cmd":"advance","ms":2000})",
        R"({"cmd":"windows","id":1})",
    };
    // Works on a copy, because the unchanged opening steps are needed again for the second run.
    std::vector<std::string> first = start;
    for (const char* line : {
             R"({"cmd":"tap","path":"BomTipWnd/close_btn"})",
             R"({"cmd":"advance","ms":1000})",
             R"({"cmd":"windows","id":2})",
             R"({"cmd":"move","id":3})",
             R"({"cmd":"tap","path":"GameWnd/wenhaoBtn"})",
             R"({"cmd":"advance","ms":800})",
             R"({"cmd":"windows","id":4})",
             // The background beside the panel closes it too.
             R"({"cmd":"tap","x":16,"y":150})",
             R"({"cmd":"advance","ms":1000})",
             R"({"cmd":"windows","id":5})",
             R"({"cmd":"move","id":6})",
             R"({"cmd":"log","id":7})",
         }) {
        first.emplace_back(line);
    }
    const Session a = RunGame(dir, first);
    ASSERT_EQ(a.status, 0);
    EXPECT_TRUE(HasWindow(a.Answer(1), "BomTipWnd"));
    EXPECT_FALSE(HasWindow(a.Answer(2), "BomTipWnd"));
    // A move is accepted once the explanation is gone. Answer(6) repeats the check after the help
    // panel, so neither panel leaves the board blocked.
    EXPECT_EQ(a.Answer(3)["ok"], true);
    EXPECT_TRUE(HasWindow(a.Answer(4), "TipsWnd"));
    EXPECT_FALSE(HasWindow(a.Answer(5), "TipsWnd"));
    EXPECT_EQ(a.Answer(6)["ok"], true);
    EXPECT_TRUE(a.Answer(7)["entries"].empty()) << a.Answer(7).dump();

    // Never again on this device, though the level's bomb tile is there again.
    const Session b = RunGame(dir, start);
    // Asked at the same point of the script where the first run had the window open. The preset
    // puts the level back to 3 but does not make the game forget that the bomb was explained.
    EXPECT_FALSE(HasWindow(b.Answer(1), "BomTipWnd"));
}
