/*
 * Loads UI packages from disk and checks both what they build and how they behave afterwards. One
 * group of tests works on the Showcase package from the assets, loaded anew in the fixture's
 * SetUp: its objects are added to the root and then driven by page switches, resizing, time and
 * touches. Another group writes small packages into a temporary folder and compares the logged
 * errors with an exact list. Log capture has to begin before the load or lookup it observes,
 * because the checks count messages as well as search for their text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GGroup.h"
#include "platform/ui/GImage.h"
#include "platform/ui/GList.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/Transition.h"
#include "support/TempDir.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogType;

const std::string kShowcase = std::string(PELMORA_SOURCE_ASSETS) + "/ui/Showcase";

// Gives each test a loaded Showcase package. The pointer is not owned here; it belongs to the
// package registry behind UIPackage.
class PackageTest : public test::UiTest {
  protected:
    // The base class sets up first, then the package loads under capture. A fatal failure here
    // makes GoogleTest skip the test body, so the tests can build from Showcase without checking
    // the load again.
    void SetUp() override {
        UiTest::SetUp();
        LogCapture log;
        package_ = UIPackage::AddPackage(kShowcase);
        ASSERT_NE(package_, nullptr);
        // Any message fails the setup, not just errors, and is printed in full so the cause is
        // visible in the test output.
        for (const auto& e : log.Entries())
            ADD_FAILURE() << e.text;
        ASSERT_EQ(package_->errorCount(), 0);
    }
    UIPackage* package_ = nullptr;
};

// Guards the contract between the package data and code that looks objects up by name: renaming a
// child, controller or transition in the data fails here first.
TEST_F(PackageTest, ShowcaseBuildsWithEveryNameItUses) {
    LogCapture log;
    auto object = UIPackage::CreateObject("Showcase", "Main");
    ASSERT_NE(object, nullptr);
    // Ownership moves into the root, and main is a plain pointer into that tree for the rest of
    // the test.
    auto* main = root().Add(std::move(object))->asCom();
    ASSERT_NE(main, nullptr);

    // Every kind of object.
    EXPECT_NE(main->GetGraph("bg"), nullptr);
    EXPECT_NE(main->GetGraph("panel"), nullptr);
    EXPECT_NE(main->GetImage("glow"), nullptr);
    EXPECT_NE(main->GetTextField("title"), nullptr);
    EXPECT_NE(main->GetChildAs<GRichTextField>("rich"), nullptr);
    EXPECT_NE(main->GetGroup("groupStats"), nullptr);
    EXPECT_NE(main->GetLoader("coinIcon"), nullptr);
    EXPECT_NE(main->GetTextField("coinLab"), nullptr);
    EXPECT_NE(main->GetLoader("starIcon"), nullptr);
    EXPECT_NE(main->GetTextField("starLab"), nullptr);
    EXPECT_NE(main->GetProgressBar("bar"), nullptr);
    EXPECT_NE(main->GetImage("themeIcon"), nullptr);
    EXPECT_NE(main->GetLoader("icon"), nullptr);
    EXPECT_NE(main->GetButton("soundBtn"), nullptr);
    EXPECT_NE(main->GetButton("tile"), nullptr);
    EXPECT_NE(main->GetList("list"), nullptr);
    EXPECT_NE(main->GetGroup("tabs"), nullptr);
    for (const char* b : {"homeBtn", "listBtn", "setBtn"})
        EXPECT_NE(main->GetButton(b), nullptr) << b;
    EXPECT_NE(main->GetButton("playBtn"), nullptr);
    EXPECT_NE(main->GetCom("toast"), nullptr);
    // A dot steps into a child component, so "toast.title" is the child "title" of the child
    // "toast".
    for (const char* path : {"toast.title", "bar.title", "bar.bar", "tile.bar", "tile.icon",
                             "soundBtn.check", "playBtn.title"}) {
        EXPECT_NE(main->GetChildByPath(path), nullptr) << path;
    }
    // Controllers and transitions.
    for (const char* c : {"tab", "theme"})
        EXPECT_NE(main->GetController(c), nullptr) << c;
    auto* tile = main->GetButton("tile");
    for (const char* c : {"button", "size", "bomStatus"})
        EXPECT_NE(tile->GetController(c), nullptr);
    for (const char* t : {"show", "toast", "pulse"})
        EXPECT_NE(main->GetTransition(t), nullptr) << t;
    // Checked after all lookups, since the Get forms log an error for a missing name. The loop
    // after it also rejects messages of any other type.
    EXPECT_EQ(log.Count(LogType::Error), 0);
    for (const auto& e : log.Entries())
        ADD_FAILURE() << e.text;

    // What the data says took effect.
    EXPECT_EQ(main->GetButton("playBtn")->title(), "PLAY");
    EXPECT_EQ(tile->icon(), "ui://Showcase/0_1");
    // The item is dereferenced on the next line, so a missing one must stop the test here.
    ASSERT_NE(main->GetLoader("icon")->item(), nullptr);
    EXPECT_EQ(main->GetLoader("icon")->item()->emoji, "🦊");
    EXPECT_TRUE(fs::exists(main->GetImage("glow")->item()->file));
    EXPECT_EQ(main->GetChildAs<GRichTextField>("rich")->runs().size(), 5u);
    EXPECT_DOUBLE_EQ(main->GetProgressBar("bar")->value(), 35);
    EXPECT_EQ(main->GetProgressBar("bar")->GetTextField("title")->text(), "35%");
    EXPECT_TRUE(main->GetTransition("pulse")->isPlaying()) << "auto-play";
    main->GetCom("toast")->text("Level up!");  // a component with a title child acts as a label
    EXPECT_EQ(main->GetCom("toast")->GetTextField("title")->text(), "Level up!");
    EXPECT_EQ(main->GetGraph("panel")->shape(), ShapeType::RoundRect);
    EXPECT_TRUE(main->GetGraph("bg")->gradient().has_value());
    EXPECT_TRUE(main->GetGraph("panel")->hasShadow());
}

// Gears tie a property of an object to the selected page of a controller. The test flips pages and
// reads the properties back, covering visibility, text, icon, size, position, grayed and
// touchable.
TEST_F(PackageTest, ShowcaseSwitchesDriveEveryGear) {
    auto* main = root().Add(UIPackage::CreateObject("Showcase", "Main"))->asCom();
    Controller* tab = main->GetController("tab");
    auto* list = main->GetList("list");
    auto* icon = main->GetLoader("icon");
    auto* sound = main->GetButton("soundBtn");
    // The test starts on the home page, where the list is hidden by its gear.
    EXPECT_FALSE(list->internalVisible());
    EXPECT_TRUE(main->GetButton("homeBtn")->selected());
    // Clicks the button instead of setting the page, so the link from button to controller is
    // tested as well. The selected state of the buttons must follow the page in turn.
    main->GetButton("listBtn")->FireClick();  // the tab buttons switch the page
    EXPECT_EQ(tab->selectedPage(), "list");
    EXPECT_FALSE(main->GetButton("homeBtn")->selected());
    EXPECT_TRUE(main->GetButton("listBtn")->selected());
    EXPECT_TRUE(list->internalVisible());
    EXPECT_EQ(main->GetTextField("title")->text(), "Tasks");
    EXPECT_EQ(icon->item()->name, "0_3");
    EXPECT_TRUE(sound->grayed());
    EXPECT_FALSE(sound->touchable());
    tab->selectedPage("settings");
    EXPECT_EQ(main->GetGraph("panel")->size(), Vec2(560, 420));
    EXPECT_EQ(main->GetButton("playBtn")->xy(), Vec2(200, 720));
    // Going back checks that a gear restores the earlier value: the play button returns from 720
    // to 780 and the title to its first text.
    tab->selectedPage("home");
    EXPECT_EQ(main->GetTextField("title")->text(), "Showcase");
    EXPECT_EQ(main->GetButton("playBtn")->xy(), Vec2(200, 780));
    // The tile's own size follows its size switch, as the board relies on.
    auto* tile = main->GetButton("tile");
    tile->GetController("size")->selectedIndex(2);
    EXPECT_EQ(tile->size(), Vec2(64, 64));
    EXPECT_EQ(tile->GetLoader("icon")->size(), Vec2(52, 52));
    // The bar's visibility depends on the tile's other controller: hidden at first, it appears
    // once bomStatus moves to page 1, with the size page left alone.
    EXPECT_FALSE(tile->GetProgressBar("bar")->internalVisible());
    tile->GetController("bomStatus")->selectedIndex(1);
    EXPECT_TRUE(tile->GetProgressBar("bar")->internalVisible());
    // The check button shows its mark while selected.
    EXPECT_FALSE(sound->GetChild("check")->internalVisible());
    sound->touchable(true);
    sound->selected(true);
    EXPECT_TRUE(sound->GetChild("check")->internalVisible());
}

// Relations pass a parent's change of size on to its children. Three cases are covered: an
// instance sized in the data, a component resized at run time, and a progress fill that depends on
// both width and value.
TEST_F(PackageTest, ChildrenFollowTheirParentsSizeByRelations) {
    auto* main = root().Add(UIPackage::CreateObject("Showcase", "Main"))->asCom();
    // An instance sized down in the data stretches its stretching children with it.
    auto* home = main->GetButton("homeBtn");
    EXPECT_EQ(home->GetChild("bg")->size(), Vec2(176, 80));
    EXPECT_EQ(home->GetChild("title")->width(), 176);
    // A window made as tall as a taller screen keeps its bottom row at the bottom.
    const float homeY = home->y();
    main->SetSize(640, 1300);
    EXPECT_EQ(main->GetGraph("bg")->size(), Vec2(640, 1300));
    // An object held at a constant distance from the bottom edge moves by exactly as much as the
    // height grows, here 164.
    EXPECT_FLOAT_EQ(home->y(), homeY + 164);
    EXPECT_EQ(main->GetGraph("panel")->xy(), Vec2(40, 290)) << "no relation, no change";
    // A progress bar made wider keeps its fill proportional.
    auto* bar = main->GetProgressBar("bar");
    bar->SetSize(620, 44);
    // At a width of 620 a full bar would be 612 wide, 8 less than its parent. The value of 35%
    // therefore gives 612 * 0.35 = 214.2, while the track takes the full 620.
    EXPECT_NEAR(bar->GetChild("bar")->width(), 612 * 0.35f, 1e-3f);
    EXPECT_EQ(bar->GetChild("track")->width(), 620);
}

// Looks at the "show" animation in the middle and after its end, because the theme changes to
// night and back and an end check alone would miss that.
TEST_F(PackageTest, ShowcaseAnimationEndsWhereDesigned) {
    auto* main = root().Add(UIPackage::CreateObject("Showcase", "Main"))->asCom();
    Transition* show = main->GetTransition("show");
    bool done = false;
    // The callback marks the end of the transition. It captures a local by reference, so the
    // animation has to finish inside this test, as the 0.7 seconds advanced in all ensure.
    show->Play([&] { done = true; });
    Advance(0.1f);
    EXPECT_EQ(main->GetController("theme")->selectedPage(), "night");
    EXPECT_FALSE(main->GetImage("themeIcon")->visible());
    Advance(0.6f);
    EXPECT_TRUE(done);
    // The panel must come to rest at the place the layout gives it, so playing the animation
    // leaves no offset behind.
    EXPECT_EQ(main->GetGraph("panel")->xy(), Vec2(40, 290));
    EXPECT_EQ(main->GetController("theme")->selectedPage(), "day");
    EXPECT_EQ(main->GetImage("glow")->color(), *Color::Parse("#fff3c4"));
    EXPECT_TRUE(main->GetImage("themeIcon")->visible());
}

// A virtual list makes objects for the items in view and hands them new indices as it scrolls. The
// renderer records each index it is asked to fill, which shows how much work a scroll step causes.
TEST_F(PackageTest, VirtualListReusesItemObjects) {
    auto* main = root().Add(UIPackage::CreateObject("Showcase", "Main"))->asCom();
    auto* list = main->GetList("list");
    std::vector<int> rendered;
    list->itemRenderer([&](int index, GObject* item) {
        rendered.push_back(index);
        item->asCom()->GetTextField("title")->text("Task " + std::to_string(index));
    });
    // Setting the count fills the view at once. Items start every 104 units, so item 5 begins at
    // 520, inside the height of 580, and item 6 at 624, outside it.
    list->numItems(1000);
    // 580 high, 96 + 8 per item: items 0..5 are in view.
    EXPECT_EQ(list->numChildren(), 6);
    EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    const int made = list->createdItemCount();
    // Six objects are in view, and the limit leaves room for one spare. A list that made an object
    // per item would have 1000.
    EXPECT_LE(made, 7);
    rendered.clear();
    // 52010 lies 10 units into item 500, which starts at 52000. The view ends at 52590, so item
    // 505, starting at 52520, is the last one visible.
    list->scrollPos({0, 104 * 500 + 10});
    EXPECT_EQ(list->ChildIndexToItemIndex(0), 500);
    EXPECT_EQ(list->createdItemCount(), made) << "scrolling reuses the objects";
    EXPECT_EQ(list->GetItemObject(502)->asCom()->GetTextField("title")->text(), "Task 502");
    // Positions are relative to the view: item 502 is two items below the first, 208, less the 10
    // already scrolled past, so 198.
    EXPECT_EQ(list->GetItemObject(502)->y(), 104 * 2 - 10);
    // Emptied again so that the next check sees the indices of the single step and none from the
    // long jump.
    rendered.clear();
    list->scrollPos({0, 104 * 501 + 10});  // one step: only the new item is rendered
    EXPECT_EQ(rendered, (std::vector<int>{506}));
    // Three items need about 312 units and fit the view, so there is nothing left to scroll and
    // the position must return to 0. The objects made earlier are kept and not counted anew.
    list->numItems(3);
    EXPECT_EQ(list->numChildren(), 3);
    EXPECT_EQ(list->scrollPos(), Vec2(0, 0));
    EXPECT_EQ(list->createdItemCount(), made);
}

// Follows touches from the screen to an item index, first unscrolled and then after a drag, when
// child position and item index no longer agree.
TEST_F(PackageTest, ListItemClicksAndDragScrolling) {
    auto* main = root().Add(UIPackage::CreateObject("Showcase", "Main"))->asCom();
    // The list is hidden on the home page, so its page has to be selected before a tap can reach
    // it.
    main->GetController("tab")->selectedPage("list");
    auto* list = main->GetList("list");
    list->itemRenderer([](int, GObject*) {});
    list->numItems(50);
    int clicked = -1;
    GObject* clickedObject = nullptr;
    list->onClickItem().Add([&](EventContext& e) {
        clicked = e.itemIndex();
        clickedObject = e.data();
    });
    // The list begins at 300 on the screen. The tap lands 248 units below that, and 248 / 104 is 2
    // with 40 left over, so it hits item 2.
    Tap({300, 300 + 104 * 2 + 40});
    EXPECT_EQ(clicked, 2);
    clicked = -1;
    // The finger goes from 800 up to 500 in two moves. The content follows it by the full 300, and
    // the touch must not also count as a click when it ends on an item.
    root().TouchBegin(0, {300, 800});
    root().TouchMove(0, {300, 700});
    root().TouchMove(0, {300, 500});
    root().TouchEnd(0, {300, 500});
    EXPECT_EQ(clicked, -1) << "a drag is no click";
    EXPECT_NEAR(list->scrollPos().y, 300, 1e-3f);
    // Scrolled, the objects show other items than their places say: the event names the item.
    Tap({300, 104 * 5 + 40});
    EXPECT_EQ(clicked, 5);
    EXPECT_EQ(clickedObject, list->GetItemObject(5));
    // The first item in view is now 300 / 104, item 2, so a child index read as an item index
    // would name the wrong item.
    EXPECT_NE(list->GetChildIndex(clickedObject), 5);
}

// A package folder to be filled file by file. The order of the members matters: dir is initialised
// from folder's path, so folder must be declared first.
struct TempPackage {
    testsupport::TempDir folder;
    fs::path dir;
    explicit TempPackage(const std::string& name) : folder("ui-" + name), dir(folder.path()) {
        fs::create_directories(dir / "components");
    }
    // Creates no folders, so a relative path may name a file in the package root or in
    // components/.
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(dir / relative) << text;
    }
};

// Fixes the difference between the two lookup families: a Get form logs one error and returns
// null, a Find form returns null in silence.
TEST_F(PackageTest, MissingNamesLogOneClearErrorAndYieldNothing) {
    auto* main = root().Add(UIPackage::CreateObject("Showcase", "Main"))->asCom();
    struct Case {
        const char* what;
        std::function<bool()> lookup;
        const char* message;
    };
    // The messages say where the lookup failed as well as what was missing. For the nested child
    // that is the component "Showcase/Tile" and its place "Main/tile"; for the wrong kind it is
    // what the child really is.
    const Case cases[] = {
        {"child", [&] { return main->GetChild("nope") == nullptr; },
         "component \"Showcase/Main\" has no child \"nope\""},
        {"controller", [&] { return main->GetController("nope") == nullptr; },
         "component \"Showcase/Main\" has no controller \"nope\""},
        {"transition", [&] { return main->GetTransition("nope") == nullptr; },
         "component \"Showcase/Main\" has no transition \"nope\""},
        {"nested child", [&] { return main->GetButton("tile")->GetChild("nope") == nullptr; },
         "component \"Showcase/Tile\" (\"Main/tile\") has no child \"nope\""},
        {"wrong kind", [&] { return main->GetButton("title") == nullptr; },
         "child \"title\" is a text"},
        {"item", [&] { return UIPackage::GetItemByURL("ui://Showcase/9_9") == nullptr; },
         "package \"Showcase\" has no item \"9_9\""},
        {"package", [&] { return UIPackage::GetItem("Nope", "x") == nullptr; },
         "no package \"Nope\""},
        {"component", [&] { return UIPackage::CreateObject("Showcase", "Nope") == nullptr; },
         "has no component \"Nope\""},
        {"bad url", [&] { return UIPackage::CreateObjectFromURL("Showcase/Main") == nullptr; },
         "not a ui://Package/name URL"},
    };
    for (const auto& c : cases) {
        // A new capture for each row starts its count at 0, so an error from one lookup cannot
        // satisfy or spoil the next.
        LogCapture log;
        EXPECT_TRUE(c.lookup()) << c.what;
        EXPECT_EQ(log.Count(LogType::Error), 1) << c.what;
        EXPECT_TRUE(log.Contains(c.message))
            << c.what << ": " << (log.Entries().empty() ? "" : log.Entries()[0].text);
    }
    // The optional forms stay silent.
    LogCapture log;
    EXPECT_EQ(main->FindChild("nope"), nullptr);
    EXPECT_EQ(main->FindController("nope"), nullptr);
    EXPECT_EQ(main->FindTransition("nope"), nullptr);
    EXPECT_EQ(UIPackage::FindItemByURL("ui://Showcase/nope"), nullptr);
    // Counts entries of all types, so a mere warning from a Find form would fail too.
    EXPECT_EQ(log.Entries().size(), 0u);
}

// Two faults sit in package.json, one in Broken.json and six in Bad.json. They must give nine
// errors, each fault independent of the others.
TEST_F(PackageTest, FaultyDataIsReportedOnceAtLoadAndLeftOut) {
    TempPackage pkg("faulty");
    pkg.Write("package.json", R"({"name":"Faulty","images":[{"name":"a","emoji":"x"},
        {"name":"b","file":"../../etc/passwd","size":[1,1]}]})");
    pkg.Write("components/Bad.json", R"({
      "controllers":[{"name":"c","pages":["0","1"]}],
      "children":[
        {"type":"graph","name":"ok","size":[10,10]},
        {"type":"widget","name":"odd"},
        {"type":"loader","name":"l","url":"missing"},
        {"type":"graph","name":"g","gears":{"xy":{"controller":"nope","pages":{"0":[1,1]}}}},
        {"type":"graph","name":"h","gears":{"display":{"controller":"c","pages":["7"]}}},
        {"type":"component","src":"Bad","name":"self"}
      ],
      "transitions":[{"name":"t","tracks":[{"target":"ghost","prop":"xy","keys":[{"time":0,"value":[0,0]}]}]}]
    })");
    pkg.Write("components/Broken.json", "{ not json");
    LogCapture log;
    UIPackage* p = UIPackage::AddPackage(pkg.dir.string());
    ASSERT_NE(p, nullptr);
    const char* expected[] = {
        "picture \"a\" needs a \"size\"",
        "item \"b\" points outside the package",
        "Broken.json is not valid JSON",
        "component \"Bad\": child \"odd\": has an unknown type \"widget\"",
        "component \"Bad\": child \"l\": no item \"missing\"",
        "component \"Bad\": child \"g\": gear \"xy\" names a missing controller \"nope\"",
        "component \"Bad\": child \"h\": display gear names a missing page \"7\"",
        "component \"Bad\": child \"self\": uses \"Bad\", which contains itself",
        "component \"Bad\": transition \"t\": animates a missing child \"ghost\"",
    };
    for (const char* e : expected)
        EXPECT_TRUE(log.Contains(e)) << e;
    // The count is tied to the length of the list. Together with the text checks it shows that no
    // fault was reported twice and that none of them set off further errors.
    EXPECT_EQ(log.Count(LogType::Error), static_cast<int>(std::size(expected)));
    log.Clear();
    // Bad can be built although one of its children uses Bad again: that child was left out at
    // load, so the build comes to an end.
    auto bad = UIPackage::CreateObject("Faulty", "Bad");
    ASSERT_NE(bad, nullptr);
    EXPECT_NE(bad->asCom()->FindChild("ok"), nullptr);
    EXPECT_EQ(bad->asCom()->FindChild("odd"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 0) << "faults were reported at load";
}

// Options written as words: a known word sets the option, an unknown one is one clear error and
// leaves the option at its default.
TEST_F(PackageTest, OptionWordsSetTheOptionOrAreReported) {
    // The files come in pairs, Good and Bad, one pair for each option. As the bad word is in a
    // separate component, its error cannot hide what the good word did.
    TempPackage pkg("words");
    pkg.Write("package.json", R"({"name":"Words"})");
    pkg.Write("components/GoodBtn.json", R"({"type":"button","button":{"mode":"radio"}})");
    pkg.Write("components/GoodBar.json",
              R"({"type":"progress","progress":{"titleType":"valueAndMax"}})");
    pkg.Write("components/GoodList.json", R"({"type":"list","layout":"flowVertical"})");
    pkg.Write("components/GoodFill.json",
              R"({"children":[{"type":"loader","name":"l","fill":"scaleFree"}]})");
    pkg.Write("components/BadBtn.json", R"({"type":"button","button":{"mode":"toggle"}})");
    pkg.Write("components/BadBar.json", R"({"type":"progress","progress":{"titleType":"ratio"}})");
    pkg.Write("components/BadList.json", R"({"type":"list","layout":"grid"})");
    pkg.Write("components/BadFill.json",
              R"({"children":[{"type":"loader","name":"l","fill":"stretch"}]})");
    LogCapture log;
    ASSERT_NE(UIPackage::AddPackage(pkg.dir.string()), nullptr);
    const char* expected[] = {
        "component \"BadBtn\": unknown button mode \"toggle\"",
        "component \"BadBar\": unknown title type \"ratio\"",
        "component \"BadList\": unknown list layout \"grid\"",
        "component \"BadFill\": child \"l\": unknown fill \"stretch\"",
    };
    for (const char* e : expected)
        EXPECT_TRUE(log.Contains(e)) << e;
    EXPECT_EQ(log.Count(LogType::Error), static_cast<int>(std::size(expected)));

    auto make = [](const char* name) { return UIPackage::CreateObject("Words", name); };
    // Gives null when the child is missing or is no loader. Both results are asserted before they
    // are used, so a failed lookup stops the test without a null dereference.
    auto loaderOf = [](const std::unique_ptr<GObject>& o) {
        return dynamic_cast<GLoader*>(o->asCom()->FindChild("l"));
    };
    auto goodBtn = make("GoodBtn"), badBtn = make("BadBtn");
    auto goodBar = make("GoodBar"), badBar = make("BadBar");
    auto goodList = make("GoodList"), badList = make("BadList");
    auto goodFill = make("GoodFill"), badFill = make("BadFill");
    EXPECT_EQ(dynamic_cast<GButton&>(*goodBtn).mode(), ButtonMode::Radio);
    // The bad variants are compared with a newly made object and not with a named value, so
    // changing a default does not break the test.
    EXPECT_EQ(dynamic_cast<GButton&>(*badBtn).mode(), GButton().mode());
    EXPECT_EQ(dynamic_cast<GProgressBar&>(*goodBar).titleType(), ProgressTitleType::ValueAndMax);
    EXPECT_EQ(dynamic_cast<GProgressBar&>(*badBar).titleType(), GProgressBar().titleType());
    EXPECT_EQ(dynamic_cast<GList&>(*goodList).layout(), ListLayout::FlowVertical);
    EXPECT_EQ(dynamic_cast<GList&>(*badList).layout(), GList().layout());
    ASSERT_NE(loaderOf(goodFill), nullptr);
    ASSERT_NE(loaderOf(badFill), nullptr);
    EXPECT_EQ(loaderOf(goodFill)->fill(), FillType::ScaleFree);
    EXPECT_EQ(loaderOf(badFill)->fill(), GLoader().fill());
}

// A shape's drop shadow: every member read, the colour defaulting to a soft black, none without
// it, and a malformed one reported and left out.
TEST_F(PackageTest, GraphShadowsAreReadOrReported) {
    // The five shapes cover a complete shadow, one with an offset alone, none, a value of the
    // wrong kind and a negative blur.
    TempPackage pkg("shadows");
    pkg.Write("package.json", R"({"name":"Shadows"})");
    pkg.Write("components/Shapes.json", R"({"children":[
        {"type":"graph","name":"full","shape":"roundRect","radius":8,
         "shadow":{"color":"#40102030","blur":12,"offset":[3,-5]}},
        {"type":"graph","name":"plain","shadow":{"offset":[0,4]}},
        {"type":"graph","name":"none"},
        {"type":"graph","name":"notObject","shadow":5},
        {"type":"graph","name":"negative","shadow":{"blur":-2,"offset":[1,1]}}
    ]})");
    LogCapture log;
    ASSERT_NE(UIPackage::AddPackage(pkg.dir.string()), nullptr);
    const char* expected[] = {
        "component \"Shapes\": child \"notObject\": \"shadow\" must be an object",
        "component \"Shapes\": child \"negative\": \"shadow\" blur must not be negative",
    };
    for (const char* e : expected)
        EXPECT_TRUE(log.Contains(e)) << e;
    EXPECT_EQ(log.Count(LogType::Error), static_cast<int>(std::size(expected)));

    auto shapes = UIPackage::CreateObject("Shadows", "Shapes");
    ASSERT_NE(shapes, nullptr);
    auto graph = [&](const char* name) {
        return dynamic_cast<GGraph*>(shapes->asCom()->FindChild(name));
    };
    // Done for all names first, because the checks below dereference the result of graph()
    // directly.
    for (const char* name : {"full", "plain", "none", "notObject", "negative"})
        ASSERT_NE(graph(name), nullptr) << name;
    const GGraph& full = *graph("full");
    EXPECT_TRUE(full.hasShadow());
    // The text has alpha first and Color has it last: in "#40102030" the 40 is the alpha, followed
    // by red 10, green 20 and blue 30.
    EXPECT_EQ(full.shadowColor(), (Color{0x10, 0x20, 0x30, 0x40}));
    EXPECT_FLOAT_EQ(full.shadowBlur(), 12);
    EXPECT_EQ(full.shadowOffset(), Vec2(3, -5));
    EXPECT_EQ(full.shape(), ShapeType::RoundRect) << "the shape itself is unchanged";
    EXPECT_TRUE(graph("plain")->hasShadow());
    // Only the offset was given, so the colour takes its default, black with alpha 0x60, and the
    // blur is 0.
    EXPECT_EQ(graph("plain")->shadowColor(), (Color{0, 0, 0, 0x60}));
    EXPECT_FLOAT_EQ(graph("plain")->shadowBlur(), 0);
    EXPECT_EQ(graph("plain")->shadowOffset(), Vec2(0, 4));
    EXPECT_FALSE(graph("none")->hasShadow());
    EXPECT_EQ(graph("none")->shadow(), ShapeShadow{});
    EXPECT_FALSE(graph("notObject")->hasShadow());
    // The two faulty shapes end differently: a shadow that is no object is dropped whole, while a
    // negative blur costs just the blur and the offset still makes a shadow.
    EXPECT_TRUE(graph("negative")->hasShadow());
    EXPECT_FLOAT_EQ(graph("negative")->shadowBlur(), 0) << "a negative blur is dropped to none";
}

// The check at load measures no text with the renderer's fonts (it would open every script's font
// for the language pages nobody looks at) and leaves the renderer's metrics in place.
TEST(PackageLoadCheck, MeasuresNoTextWithTheRenderersMetrics) {
    // Stands in for the renderer's metrics. It counts its calls and returns a fixed size, so no
    // font is needed.
    struct Counting final : ITextMetrics {
        int calls = 0;
        Vec2 Measure(std::string_view, const TextStyle&, float) override {
            ++calls;
            return {10, 10};
        }
    };
    // This test uses no fixture, so it clears the packages and the root that earlier tests may
    // have left behind.
    UIPackage::RemoveAllPackages();
    GRoot::ResetInstance();
    auto counting = std::make_shared<Counting>();
    // Must be set before the load, since the check that is being observed runs inside AddPackage.
    GRoot::inst().SetTextMetrics(counting);
    ASSERT_NE(UIPackage::AddPackage(kShowcase), nullptr);
    EXPECT_EQ(counting->calls, 0);
    // Compares the pointers: the root must hold the very same object after the load, not an equal
    // one or a substitute.
    EXPECT_EQ(GRoot::inst().sharedTextMetrics(), counting);
    // Packages and root are shared by the whole test program, so both are reset to keep the
    // counting metrics out of later tests.
    UIPackage::RemoveAllPackages();
    GRoot::ResetInstance();
}

// A folder that does not exist gives null and a single error, unlike a damaged package, which
// still returns a package holding whatever could be read.
TEST_F(PackageTest, MissingPackageFolderIsAnError) {
    LogCapture log;
    EXPECT_EQ(UIPackage::AddPackage("/nonexistent/ui/Nope"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

}  // namespace
}  // namespace ui
