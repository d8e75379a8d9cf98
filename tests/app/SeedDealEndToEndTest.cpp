#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// The layout of the board the script's seed dealt on level 3 (a bomb level on the 5 x 8 board),
// with Play tapped at the same game time in every run.
json DealtCells(std::uint32_t seed) {
    const testsupport::TempDir dir("seed-deal");
    const testsupport::HeadlessSession s = testsupport::RunScriptLines(
        dir, {R"({"cmd":"preset","values":{"IsGuide":1,"LLKMaxNum":3}})",
              json({{"cmd", "seed"}, {"value", seed}}).dump(), R"({"cmd":"advance","ms":2000})",
              R"({"cmd":"tap","path":"MainWnd/LoginBtn"})", R"({"cmd":"advance","ms":2200})",
              R"({"cmd":"board","id":1})"});
    EXPECT_EQ(s.status, 0);
    const json& board = s.Answer(1);
    if (!board.contains("cells")) {
        ADD_FAILURE() << "no board answer for seed " << seed;
        return json::array();
    }
    // The layout is the picture within its set: the set itself is drawn apart from the deal.
    json cells = json::array();
    for (const json& c : board["cells"]) {
        const std::string picture = c["picture"].get<std::string>();
        cells.push_back(
            {c["x"], c["y"], picture.substr(picture.find('_') + 1), c["bomb"].get<int>() > 0});
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

TEST(SeedDeal, TheScriptsSeedDecidesTheDealAndTheBomb) {
    std::vector<json> deals;
    std::vector<json> bombs;
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        deals.push_back(DealtCells(seed));
        ASSERT_EQ(deals.back().size(), 40u) << "seed " << seed;
        json bomb;
        for (const json& c : deals.back()) {
            if (c[3].get<bool>()) {
                bomb = {c[0], c[1]};
            }
        }
        EXPECT_FALSE(bomb.is_null()) << "seed " << seed << " armed no bomb";
        bombs.push_back(bomb);
    }
    EXPECT_NE(deals[0], deals[1]);
    EXPECT_NE(deals[1], deals[2]);
    EXPECT_NE(deals[0], deals[2]);
    EXPECT_FALSE(bombs[0] == bombs[1] && bombs[1] == bombs[2]) << "the bomb sat on one cell";
    EXPECT_EQ(DealtCells(2), deals[1]) << "the same script dealt another board";
}

}  // namespace
