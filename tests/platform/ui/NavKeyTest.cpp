#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/NavKey.h"

namespace ui {
namespace {

using test::UiTest;

// The screen opened last hears a key first; one that takes it ends the round, and a screen that
// has gone hears nothing, even when it goes while the key is being handed round.
TEST_F(UiTest, AKeyGoesToTheNewestHandlerThatTakesIt) {
    GRoot& root = GRoot::inst();
    std::vector<std::string> heard;
    int below = 0;
    int top = 0;
    below = root.AddNavHandler([&](NavKey k) {
        heard.push_back(std::string("below ") + NavKeyName(k));
        return true;
    });
    const int middle = root.AddNavHandler([&](NavKey k) {
        heard.push_back(std::string("middle ") + NavKeyName(k));
        return k == NavKey::Accept;
    });
    top = root.AddNavHandler([&](NavKey k) {
        heard.push_back(std::string("top ") + NavKeyName(k));
        if (k == NavKey::Cancel) {
            root.RemoveNavHandler(middle);  // closes the screen under it
        }
        return false;
    });
    EXPECT_TRUE(root.Nav(NavKey::Accept));
    EXPECT_TRUE(root.Nav(NavKey::Up));
    EXPECT_TRUE(root.Nav(NavKey::Cancel));
    const std::vector<std::string> expected = {"top accept",  "middle accept", "top up",
                                               "middle up",   "below up",      "top cancel",
                                               "below cancel"};
    EXPECT_EQ(heard, expected);
    root.RemoveNavHandler(top);
    root.RemoveNavHandler(below);
    EXPECT_FALSE(root.Nav(NavKey::Menu)) << "nobody took it";
}

TEST(NavKey, NamesGoBothWays) {
    for (const NavKey k :
         {NavKey::Up, NavKey::Down, NavKey::Left, NavKey::Right, NavKey::Accept, NavKey::Cancel,
          NavKey::Action1, NavKey::Action2, NavKey::Action3, NavKey::Action4, NavKey::Menu}) {
        EXPECT_EQ(NavKeyFromName(NavKeyName(k)), k);
    }
    EXPECT_FALSE(NavKeyFromName("Up"));
    EXPECT_FALSE(NavKeyFromName(""));
}

}  // namespace
}  // namespace ui
