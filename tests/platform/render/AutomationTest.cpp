/*
 * Runs the built program headless on scripts of JSON lines and judges it from outside, by its exit
 * status, its answers and the screenshots it writes. RunScript stores the script in a file, starts
 * the program and returns the answers in script order, so a test finds an answer by its position.
 * One test walks through a session of good and failing commands, the other runs the same script
 * twice and compares the pictures.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs the built program headless with the script and collects its JSON answers.
testsupport::HeadlessSession RunScript(const std::string& script,
                                       const std::string& extraArgs = "--showcase") {
    // Every run starts from a data folder of its own, as a first launch does.
    const testsupport::TempDir dir("auto");
    const std::string file = dir.File("script.jsonl");
    // The temporary stream closes at the end of the statement, so the whole script is written
    // before the program starts.
    std::ofstream(file) << script;
    return testsupport::RunHeadless(file, dir.File("data"), extraArgs);
}

}  // namespace

TEST(Automation, TapsAShowcaseButtonAndReadsTheChangeBack) {
    const testsupport::TempDir dir("shot");
    const fs::path shot = dir.File("shot.png");
    const std::string script =
        "# a session on the showcase\n"
        "{\"cmd\":\"preset\",\"values\":{\"LLKMaxNum\":7,\"Lge\":\"Arabic\"}}\n"
        "{\"cmd\":\"seed\",\"value\":42,\"generator\":\"both\"}\n"
        "{\"cmd\":\"object\",\"path\":\"Main/soundBtn\",\"id\":1}\n"
        "{\"cmd\":\"tap\",\"path\":\"Main/soundBtn\"}\n"
        "{\"cmd\":\"advance\",\"ms\":500}\n"
        "{\"cmd\":\"object\",\"path\":\"Main/soundBtn\",\"id\":2}\n"
        "{\"cmd\":\"prefs\",\"int\":[\"LLKMaxNum\"],\"string\":[\"Lge\"]}\n"
        "{\"cmd\":\"screenshot\",\"file\":\"" +
        shot.string() +
        "\"}\n"
        "{\"cmd\":\"tap\",\"path\":\"Main/noSuchButton\"}\n"
        "not json\n"
        "{\"cmd\":\"preset\",\"values\":{\"late\":1}}\n"
        "{\"cmd\":\"quit\"}\n"
        "{\"cmd\":\"advance\",\"ms\":1}\n";
    const testsupport::HeadlessSession s = RunScript(script);
    // The script has 14 lines. The comment line gets no answer, and neither does the advance after
    // quit, which leaves 12.
    ASSERT_EQ(s.answers.size(), 12u);
    // Three commands fail on purpose, so the run reports failure.
    EXPECT_EQ(s.status, 1);
    // Answers 0 to 7 run from the first preset to the screenshot, 8 to 10 are the failures and 11
    // is quit. A line added to the script shifts every index after it.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(s.answers[i].value("ok", false)) << s.answers[i].dump();
    }
    // The id sent with a command comes back in its answer. The button is read before the tap and
    // again 500 ms after it, so the two states can be compared.
    EXPECT_EQ(s.answers[2]["id"], 1);
    EXPECT_FALSE(s.answers[2]["object"]["selected"].get<bool>());
    // Searching backwards from position 0 is a test for a prefix, so a hit on a child below the
    // button passes too.
    EXPECT_EQ(s.answers[3]["hit"].get<std::string>().rfind("Main/soundBtn", 0), 0u);
    EXPECT_DOUBLE_EQ(s.answers[4]["time_ms"].get<double>(), 500.0);
    EXPECT_TRUE(s.answers[5]["object"]["selected"].get<bool>()) << s.answers[5].dump();
    EXPECT_EQ(s.answers[5]["object"]["controllers"]["button"], "down");
    EXPECT_EQ(s.answers[6]["values"]["LLKMaxNum"], 7);
    EXPECT_EQ(s.answers[6]["values"]["Lge"], "Arabic");
    // The failures say what was wrong.
    EXPECT_NE(s.answers[8]["error"].get<std::string>().find("noSuchButton"), std::string::npos);
    EXPECT_FALSE(s.answers[9]["ok"].get<bool>());
    // The same command worked as the first line of the script; once the game runs, a preset is
    // refused.
    EXPECT_NE(s.answers[10]["error"].get<std::string>().find("before the game starts"),
              std::string::npos);

    // The screenshot is a real picture of the showcase.
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 640);
    EXPECT_EQ(png->h, 1136);
    // The PNG may load in another pixel layout; with 32 bits a pixel the loop below can read each
    // one as a Uint32.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(rgba, nullptr);
    std::vector<Uint32> distinct;
    // Every 16th pixel each way gives 40 columns and 71 rows, 2840 samples, few enough for the
    // linear search.
    for (int y = 0; y < rgba->h; y += 16) {
        // Rows lie pitch bytes apart, which can be more than the width times 4, so the start of a
        // row is worked out in bytes.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) +
                                                          y * rgba->pitch);
        for (int x = 0; x < rgba->w; x += 16) {
            if (std::find(distinct.begin(), distinct.end(), row[x]) == distinct.end()) {
                distinct.push_back(row[x]);
            }
        }
    }
    EXPECT_GT(distinct.size(), 200u) << "a drawn screen has many colours";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

TEST(Automation, SameScriptSamePixels) {
    const testsupport::TempDir dir("same");
    std::vector<std::string> files;
    // Both runs start with a data folder of their own, so no saved state passes from one to the
    // other. The number in the file name keeps the second picture from replacing the first.
    for (int run = 0; run < 2; ++run) {
        const fs::path shot = dir.File("shot-" + std::to_string(run) + ".png");
        const testsupport::HeadlessSession s = RunScript(
            "{\"cmd\":\"seed\",\"value\":7,\"generator\":\"both\"}\n"
            "{\"cmd\":\"advance\",\"ms\":700}\n"
            "{\"cmd\":\"screenshot\",\"file\":\"" +
            shot.string() + "\"}\n");
        // The script has no quit; reaching its end must count as success as well.
        ASSERT_EQ(s.status, 0);
        files.push_back(shot.string());
    }
    std::ifstream a(files[0], std::ios::binary);
    std::ifstream b(files[1], std::ios::binary);
    const std::string da((std::istreambuf_iterator<char>(a)), {});
    const std::string db((std::istreambuf_iterator<char>(b)), {});
    // Two files that cannot be read would both give an empty text and compare equal, so that case
    // is ruled out first.
    EXPECT_FALSE(da.empty());
    EXPECT_EQ(da, db) << "particles mid-play come from the seeded cosmetic generator";
}
