// The buttons a window lays on the screen itself lie wholly on it: a close button hanging over
// the edge is cut in half on every phone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

// Keyed by file name without its extension, the form in which a child's "src" is looked up to find
// the size of the component it places.
std::map<std::string, json> Components() {
    std::map<std::string, json> all;
    const std::filesystem::path dir =
        std::filesystem::path(PELMORA_SOURCE_ASSETS) / "ui" / "Game" / "components";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            all[entry.path().stem().string()] = json::parse(in);
        }
    }
    return all;
}

TEST(WindowButtonsOnScreen, EveryButtonOfAFullScreenWindowFitsTheScreen) {
    const auto components = Components();
    // Without this, an empty folder would let the loop below pass with nothing checked.
    ASSERT_FALSE(components.empty());
    for (const auto& [name, component] : components) {
        if (component.value("size", json()) != json::array({640, 1136})) {
            continue;  // not a window: a piece placed inside one
        }
        for (const json& child : component.value("children", json::array())) {
            // A child that says nothing about visibility counts as visible.
            if (child.value("type", "") != "button" || !child.value("visible", true)) {
                continue;
            }
            // The child's own size wins; failing that, the size of the component it refers to is
            // used. If neither is known, the button is skipped.
            json size = child.value("size", json());
            if (size.is_null() && components.contains(child.value("src", ""))) {
                size = components.at(child["src"]).value("size", json());
            }
            if (size.is_null()) {
                continue;
            }
            const double w = size[0].get<double>();
            const double h = size[1].get<double>();
            double x = child["xy"][0].get<double>();
            double y = child["xy"][1].get<double>();
            // With "anchor" set, xy is the place of the pivot, not of the top left corner. A
            // button 60 wide at x 620 with pivot 0.5 starts at 590 and ends at 650, past the edge
            // at 640.
            if (child.value("anchor", false)) {
                const json pivot = child.value("pivot", json::array({0, 0}));
                x -= pivot[0].get<double>() * w;
                y -= pivot[1].get<double>() * h;
            }
            // Touching an edge exactly still counts as on the screen.
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 640 && y + h <= 1136)
                << name << "/" << child["name"].get<std::string>() << " at " << x << "," << y
                << " size " << w << "x" << h;
        }
    }
}

}  // namespace
