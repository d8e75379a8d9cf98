#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

// The stored board ("BoxData") of the tiles given, each {x, y, picture} of picture set 1 and
// without a bomb: a level resumed from it deals exactly these tiles.
inline std::string SavedTiles(const std::vector<std::array<int, 3>>& tiles) {
    nlohmann::json target = nlohmann::json::array();
    for (const auto& [x, y, picture] : tiles) {
        target.push_back({{"_BigImgIndex", 1},
                          {"_ImgIndex", picture},
                          {"X", x},
                          {"Y", y},
                          {"_BomTime", 0},
                          {"_maxtime", 0}});
    }
    return nlohmann::json({{"target", target}}).dump();
}

}  // namespace testsupport
