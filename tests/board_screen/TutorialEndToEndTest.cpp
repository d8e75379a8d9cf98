// The guided first run played through the real program, headless, with taps only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// One run of the program: the commands, then the answers in the same order (every command
// answers once), so a test reads the answer of the command it wrote.
class Script {
  public:
    int Add(json command) {
        commands_.push_back(std::move(command));
        return static_cast<int>(commands_.size()) - 1;
    }
    int Advance(int ms) { return Add({{"cmd", "advance"}, {"ms", ms}}); }
    int TapTile(int x, int y) { return Add({{"cmd", "tap_tile"}, {"x", x}, {"y", y}}); }
    int Tap(const std::string& path) { return Add({{"cmd", "tap"}, {"path", path}}); }
    int Object(const std::string& path) { return Add({{"cmd", "object"}, {"path", path}}); }
    int Board() { return Add({{"cmd", "board"}}); }
    // The tutorial's marks and corner circles.
    int Marks() { return Add({{"cmd", "tree"}, {"path", "GameWnd/root/stars"}, {"depth", 1}}); }
    int Lines() { return Add({{"cmd", "tree"}, {"path", "GameWnd/root/lines"}, {"depth", 1}}); }
    // The home screen, then Play.
    void Start() {
        Advance(2000);
        Tap("MainWnd/LoginBtn");
    }

    void Play(const testsupport::TempDir& dir, const std::string& data = "data") {
        const std::string script = dir.File("script.jsonl");
        {
            std::ofstream out(script);
            for (const json& c : commands_) {
                out << c.dump() << "\n";
            }
        }
        answers_ = testsupport::RunHeadless(script, dir.File(data)).answers;
        ASSERT_EQ(answers_.size(), commands_.size()) << "every command answers once";
    }
    const json& operator[](int i) const { return answers_.at(static_cast<std::size_t>(i)); }

  private:
    std::vector<json> commands_;
    std::vector<json> answers_;
};

// The finger's tip, in design pixels.
json FingerAt(const json& answer) {
    return answer["object"]["xy"];
}

// The centre of a tile's cell, in design pixels.
json TileCentre(const json& board, int x, int y) {
    for (const json& c : board["cells"]) {
        if (c["x"] == x && c["y"] == y) {
            // The tile layer's origin on the 5 x 8 board, half a tile (80 px) in.
            return {c["cell"][0].get<double>() + 100 + 40, c["cell"][1].get<double>() + 224 + 40};
        }
    }
    return nullptr;
}

struct Marks {
    std::vector<std::string> names;
    std::vector<std::string> numbers;
    std::vector<std::string> circlePages;
    std::vector<json> circlesAt;
    std::vector<json> noAt;
};

Marks MarksOf(const json& tree) {
    Marks m;
    for (const json& c : tree["tree"].value("children", json::array())) {
        const std::string name = c["name"];
        // Parked stars of earlier levels may share the layer; they are not the tutorial's.
        if (name != "Quan" && name != "YES" && name != "NO") {
            continue;
        }
        m.names.push_back(name);
        if (name == "Quan") {
            m.numbers.push_back(c["text"]);
            m.circlePages.push_back(c["controllers"]["status"]);
            m.circlesAt.push_back(c["xy"]);
        } else if (name == "NO") {
            m.noAt.push_back(c["xy"]);
        }
    }
    return m;
}

// The "model" pages of the link segments on the board (parked ones lie far outside it).
std::vector<std::string> SegmentPages(const json& tree) {
    std::vector<std::string> pages;
    for (const json& c : tree["tree"].value("children", json::array())) {
        if (c["visible"] == true && c["xy"][0].get<double>() < 10000) {
            pages.push_back(c["controllers"]["model"]);
        }
    }
    return pages;
}

// The middle of the tiles of a board, in design pixels (as TileCentre counts).
std::pair<double, double> TilesMiddle(const json& board) {
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const json& c : board["cells"]) {
        const json at = TileCentre(board, c["x"], c["y"]);
        left = std::min(left, at[0].get<double>());
        right = std::max(right, at[0].get<double>());
        top = std::min(top, at[1].get<double>());
        bottom = std::max(bottom, at[1].get<double>());
    }
    return {(left + right) / 2, (top + bottom) / 2};
}

std::vector<std::string> Pictures(const json& board) {
    std::vector<std::string> out;
    for (const json& c : board["cells"]) {
        out.push_back(c["picture"]);
    }
    return out;
}

TEST(Tutorial, ThreeBoardsPlayedWithTapsEndInTheFirstRealLevel) {
    const testsupport::TempDir dir("tutorial-play");
    Script run;
    run.Start();
    const int board1 = run.Board();
    const int title1 = run.Object("GameWnd/TipDesc/title");
    // The tools would spend the new player's free stock and could take the pair away.
    const int toolInTutorial = run.Object("GameWnd/bomBtn");
    run.Advance(600);
    const int fingerEarly = run.Object("Guide");
    run.Advance(300);
    const int fingerShown = run.Object("Guide");
    // The tiles fly in for up to 1.7 s; the finger's next tap aims where they have landed.
    run.Advance(1500);
    const int fingerOnFirst = run.Object("Guide");
    // A touch anywhere sends the finger away; it is back 0.75 s after the touch.
    run.Add({{"cmd", "tap"}, {"x", 300}, {"y", 64}});
    const int fingerAfterTouch = run.Object("Guide");
    run.Advance(700);
    const int fingerStillAway = run.Object("Guide");
    run.Advance(200);
    const int fingerBack = run.Object("Guide");
    // A tile of another picture first: the finger goes at once, the choice moves on to the
    // tile of the pair, and the finger comes back pointing at the other tile of the pair.
    run.TapTile(3, 5);
    const int fingerAfterTap = run.Object("Guide");
    run.TapTile(3, 6);
    run.Advance(1200);
    const int fingerOnSecond = run.Object("Guide");
    run.TapTile(5, 6);
    const int blocked = run.Tap("GameWnd/SKIPBtn");
    run.Advance(500);
    const int halfDrawn = run.Lines();
    run.Advance(550);
    const int yes1 = run.Marks();
    // Board 2 is drawn 1.5 s after the link; then its tiles fly in.
    run.Advance(2500);

    const int board2 = run.Board();
    run.TapTile(2, 6);
    run.TapTile(5, 6);
    run.Advance(700);
    const int oneCorner = run.Marks();
    run.Advance(1400);
    const int twoCorners = run.Marks();
    // Board 3 is drawn 2.7 s after the link.
    run.Advance(2600);

    const int board3 = run.Board();
    const int title3 = run.Object("GameWnd/TipDesc/title");
    const int skipOnBoard3 = run.Object("GameWnd/SKIPBtn");
    run.TapTile(4, 6);
    run.TapTile(3, 7);
    run.Advance(2700);
    const int forbidden = run.Marks();
    const int redLine = run.Lines();
    const int pairShown = run.Board();
    const int fading = run.Object("GameWnd/YinDaoOverBtn");
    const int tooEarly = run.Tap("GameWnd/YinDaoOverBtn");
    run.Advance(1400);
    const int shown = run.Object("GameWnd/YinDaoOverBtn");
    const int skipWithPlayNow = run.Object("GameWnd/SKIPBtn");
    // A language chosen now re-labels the overlay at once.
    run.Add({{"cmd", "language"}, {"value", "French"}});
    const int frenchTitle = run.Object("GameWnd/TipDesc/title");
    const int frenchButton = run.Object("GameWnd/YinDaoOverBtn");
    const int playNow = run.Tap("GameWnd/YinDaoOverBtn");
    run.Advance(1500);
    const int real = run.Board();
    const int overlay = run.Object("GameWnd/TipDesc");
    const int fingerAtEnd = run.Object("Guide");
    const int toolAfter = run.Object("GameWnd/bomBtn");
    const int marksAtEnd = run.Marks();
    const int prefs = run.Add({{"cmd", "prefs"}, {"int", {"IsGuide", "LLKMaxNum"}}});
    run.Play(dir);

    EXPECT_EQ(Pictures(run[board1]), (std::vector<std::string>{"1_4", "1_5", "1_5", "1_7"}));
    // Each small board sits in the middle of the panel's room: across the panel (its middle at
    // x 320), and down between the instruction (to y 380; on the last board PLAY NOW, to y 520)
    // and the panel's foot at y 929.
    struct Room {
        int board;
        double middleY;
    };
    for (const Room r : {Room{board1, (380 + 929) / 2.0}, Room{board2, (380 + 929) / 2.0},
                         Room{board3, (520 + 929) / 2.0}}) {
        const auto [x, y] = TilesMiddle(run[r.board]);
        EXPECT_NEAR(x, 320, 1) << run[r.board].dump();
        EXPECT_NEAR(y, r.middleY, 1) << run[r.board].dump();
    }
    EXPECT_EQ(run[title1]["object"]["text"], "Click to match the same tiles");

    EXPECT_FALSE(run[fingerEarly]["ok"]) << "no finger before the idle time";
    EXPECT_TRUE(run[fingerShown]["ok"]);
    EXPECT_EQ(FingerAt(run[fingerOnFirst]), TileCentre(run[board1], 3, 6));
    EXPECT_EQ(FingerAt(run[fingerAfterTouch]), json::array({-5000.0, -5000.0}));
    EXPECT_EQ(FingerAt(run[fingerStillAway]), json::array({-5000.0, -5000.0}));
    EXPECT_EQ(FingerAt(run[fingerBack]), TileCentre(run[board1], 3, 6));
    EXPECT_EQ(FingerAt(run[fingerAfterTap]), json::array({-5000.0, -5000.0}));
    EXPECT_EQ(FingerAt(run[fingerOnSecond]), TileCentre(run[board1], 5, 6));

    EXPECT_FALSE(run[blocked]["ok"]) << "no tap reaches the screen while the link draws";
    ASSERT_EQ(SegmentPages(run[halfDrawn]).size(), 1u);
    EXPECT_EQ(SegmentPages(run[halfDrawn])[0], "1");
    EXPECT_EQ(MarksOf(run[yes1]).names, std::vector<std::string>{"YES"});

    EXPECT_EQ(Pictures(run[board2]), (std::vector<std::string>{"1_8", "1_7", "1_7", "1_3"}));
    EXPECT_EQ(MarksOf(run[oneCorner]).numbers, std::vector<std::string>{"1"});
    const Marks two = MarksOf(run[twoCorners]);
    EXPECT_EQ(two.numbers, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(two.names, (std::vector<std::string>{"YES", "Quan", "Quan"}));
    EXPECT_EQ(two.circlePages, (std::vector<std::string>{"0", "0"}));

    EXPECT_EQ(Pictures(run[board3]), (std::vector<std::string>{"1_7", "1_8", "1_8", "1_9"}));
    EXPECT_EQ(run[title3]["object"]["text"],
              "Connection of [color=#ff0000]3[/color] and above inflection points is not allowed");
    // The two allowed turns keep their numbers; the third, one too many, is crossed out where
    // it is taken: on the run that leaves circle 2, a whole run away from it, not halfway along.
    const Marks three = MarksOf(run[forbidden]);
    EXPECT_EQ(three.numbers, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(three.names, (std::vector<std::string>{"NO", "Quan", "Quan"}));
    EXPECT_EQ(three.circlePages, (std::vector<std::string>{"1", "1"}));
    ASSERT_EQ(three.noAt.size(), 1u);
    ASSERT_EQ(three.circlesAt.size(), 2u);
    const json& cross = three.noAt[0];
    const json& second = three.circlesAt[1];
    const bool sameRow = cross[1] == second[1];
    const bool sameColumn = cross[0] == second[0];
    EXPECT_NE(sameRow, sameColumn) << cross.dump() << " " << second.dump();
    const int along = sameRow ? 0 : 1;
    EXPECT_GE(std::abs(cross[along].get<double>() - second[along].get<double>()), 60.0);
    EXPECT_TRUE(run[skipOnBoard3]["object"]["visible"]);
    EXPECT_FALSE(run[skipWithPlayNow]["object"]["visible"]) << "one way forward at a time";
    EXPECT_EQ(SegmentPages(run[redLine]), (std::vector<std::string>{"2", "2", "2", "2"}));
    // The pair stays on screen until the button, and no star is laid for the forbidden link.
    EXPECT_EQ(run[pairShown]["cells"].size(), 4u);
    EXPECT_LT(run[fading]["object"]["alpha"].get<double>(), 0.01);
    EXPECT_FALSE(run[tooEarly]["ok"]);
    EXPECT_EQ(run[shown]["object"]["alpha"], 1.0);
    EXPECT_EQ(run[shown]["object"]["text"], "PLAY NOW");
    EXPECT_EQ(run[frenchTitle]["object"]["text"],
              "Une liaison ne peut pas faire [color=#ff0000]3[/color] virages ou plus");
    EXPECT_EQ(run[frenchButton]["object"]["text"], "JOUER");
    EXPECT_TRUE(run[playNow]["ok"]) << run[playNow].dump();

    EXPECT_EQ(run[real]["tiles"], 40);
    EXPECT_EQ(run[real]["level"], 1);
    EXPECT_EQ(run[real]["stars"], 0);
    EXPECT_FALSE(run[overlay]["object"]["visible"]);
    EXPECT_FALSE(run[toolInTutorial]["object"]["visible"]);
    EXPECT_TRUE(run[toolAfter]["object"]["visible"]);
    EXPECT_EQ(FingerAt(run[fingerAtEnd]), json::array({-5000.0, -5000.0}));
    EXPECT_TRUE(MarksOf(run[marksAtEnd]).names.empty());
    EXPECT_EQ(run[prefs]["values"]["IsGuide"], 1);
    EXPECT_EQ(run[prefs]["values"]["LLKMaxNum"], 1);
}

// Ways out of the tutorial on the first run, and what the next start of the game on the same
// data folder shows: the tutorial only when it was left before its end.
struct Way {
    const char* name;
    void (*leave)(Script&);
    int tilesNextStart;
};

void Skip(Script& run) {
    run.Advance(500);
    run.Tap("GameWnd/SKIPBtn");
}

// Each board is drawn 1.5 s, 2.7 s after its link and takes up to 1.7 s to fly in.
void Finish(Script& run) {
    run.Advance(2000);
    run.TapTile(3, 6);
    run.TapTile(5, 6);
    run.Advance(3500);
    run.TapTile(2, 6);
    run.TapTile(5, 6);
    run.Advance(4700);
    run.TapTile(4, 6);
    run.TapTile(3, 7);
    run.Advance(4100);
    run.Tap("GameWnd/YinDaoOverBtn");
}

// Up to the second board, then the game is closed.
void Quit(Script& run) {
    run.Advance(2000);
    run.TapTile(3, 6);
    run.TapTile(5, 6);
    run.Advance(1600);
    run.Add({{"cmd", "quit"}});
}

const Way kWays[] = {{"skipped", Skip, 40}, {"finished", Finish, 40}, {"quit", Quit, 4}};

class TutorialLeft : public ::testing::TestWithParam<Way> {};

TEST_P(TutorialLeft, TheNextStartShowsItOnlyIfItWasNotOver) {
    const testsupport::TempDir dir("tutorial-left");
    Script first;
    first.Start();
    GetParam().leave(first);
    first.Play(dir);

    Script next;
    next.Start();
    next.Advance(1000);
    const int board = next.Board();
    const int overlay = next.Object("GameWnd/TipDesc");
    const int prefs = next.Add({{"cmd", "prefs"}, {"int", {"IsGuide"}}});
    next.Play(dir);
    const bool tutorial = GetParam().tilesNextStart == 4;
    EXPECT_EQ(next[board]["tiles"], GetParam().tilesNextStart);
    EXPECT_EQ(next[board]["level"], 1);
    if (tutorial) {
        EXPECT_EQ(Pictures(next[board]), (std::vector<std::string>{"1_4", "1_5", "1_5", "1_7"}))
            << "the tutorial starts again from its first board";
    }
    EXPECT_EQ(next[overlay]["object"]["visible"], tutorial);
    EXPECT_EQ(next[prefs]["values"]["IsGuide"], tutorial ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, TutorialLeft, ::testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
