// Damaged packages that once crashed, hung or exhausted the loader. Each must load with exactly
// one error naming the fault, and everything else in it must still build.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "UiTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GList.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/Transition.h"
#include "support/TempDir.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogType;

// The repro files lie outside the asset folder, so the path steps up one level from it and then
// down into the test data.
const fs::path kRepro = fs::path(PELMORA_SOURCE_ASSETS) / ".." / "tests" / "data" / "repro";

// Reads a whole file in binary mode, so no newline is translated and a damaged file arrives byte
// for byte. A file that cannot be opened gives an empty string, not an exception, so a mistyped
// repro name shows up later as a load that lacks the expected error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A repro is either one component file (it becomes component "Main" of package "Fuzz") or a whole
// package written as "=== relative/path" lines, each followed by that file's bytes.
class ReproPackage {
  public:
    static ReproPackage FromFile(const std::string& file) {
        return ReproPackage(ReadBytes(kRepro / file));
    }
    // Writes the package into a temporary folder at once, so dir() can go straight to AddPackage.
    // The first four bytes choose the form: anything that does not begin with "=== " is taken as
    // the text of Main.json, even when it is empty or is not JSON.
    explicit ReproPackage(const std::string& bytes) : folder_("ui-repro") {
        const fs::path dir(folder_.path());
        // Write creates no folders, so this is the one subfolder a section path can use. Paths are
        // relative to the package root, such as package.json or components/Item.json.
        fs::create_directories(dir / "components");
        if (!bytes.starts_with("=== ")) {
            Write(dir / "package.json", R"({"name":"Fuzz"})");
            Write(dir / "components" / "Main.json", bytes);
            return;
        }
        std::istringstream in(bytes);
        std::string line, name, body;
        // Ends the section read so far. At the first marker no name is known yet and nothing is
        // written; clearing the body keeps one file's lines from running into the next.
        auto flush = [&] {
            if (!name.empty())
                Write(dir / name, body);
            body.clear();
        };
        // getline strips the line break and the loop adds it back, so a written file ends in a
        // newline even when the source text did not.
        while (std::getline(in, line)) {
            if (line.starts_with("=== ")) {
                flush();
                name = line.substr(4);
            } else {
                body += line + "\n";
            }
        }
        // No marker follows the last section, so it has to be written here or it would be lost.
        flush();
    }
    const std::string& dir() const { return folder_.path(); }

  private:
    static void Write(const fs::path& path, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the next step reads or resizes the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    testsupport::TempDir folder_;
};

// Each package in these tests calls itself "Fuzz", which is why the tests must not leave one
// loaded for the next case.
std::unique_ptr<GObject> Make(const char* name) {
    return UIPackage::CreateObject("Fuzz", name);
}

// The object and everything inside it.
int CountObjects(GObject& o) {
    // An object that is no component counts as 1. A component adds the counts of its children, so
    // a list of 100 items with nine graphs each gives 1 + 100 * 10 = 1001.
    int n = 1;
    if (GComponent* com = o.asCom()) {
        for (int i = 0; i < com->numChildren(); ++i)
            n += CountObjects(*com->GetChildAt(i));
    }
    return n;
}

// Holds the check shared by the table-driven tests: load, compare the log with the one expected
// error, build the component again in silence, then clean up for the next case.
class PackageReproTest : public test::UiTest {
  protected:
    // Loading gives exactly the one error, and later builds of `component` stay quiet.
    static void ExpectOneFaultAndTheRest(const ReproPackage& pkg, const char* error,
                                         const std::function<void(GComponent&)>& rest,
                                         const char* component = "Main") {
        // Capture has to start before the load, since the faults are logged while AddPackage runs.
        LogCapture log;
        UIPackage* p = nullptr;
        EXPECT_NO_THROW(p = UIPackage::AddPackage(pkg.dir()));
        EXPECT_NE(p, nullptr);
        if (p == nullptr)
            return;
        // The fault is counted twice, in the log and by the package itself, so an error that is
        // logged but not added to errorCount, or the other way round, fails the case.
        EXPECT_EQ(log.Count(LogType::Error), 1);
        EXPECT_TRUE(log.Contains(error)) << (log.Entries().empty() ? "" : log.Entries()[0].text);
        EXPECT_EQ(p->errorCount(), 1);
        // Drops the load error, so the count further down covers the build and the checks in rest
        // alone.
        log.Clear();
        auto main = Make(component);
        EXPECT_NE(main, nullptr);
        // rest takes a reference and may read children at once, so it runs only for an object that
        // exists and is a component.
        if (main != nullptr && main->asCom() != nullptr)
            rest(*main->asCom());
        EXPECT_EQ(log.Count(LogType::Error), 0) << "the fault was reported at load";
        // The object goes before the packages it was built from, and removing the packages frees
        // the name "Fuzz" for the next case.
        main.reset();
        UIPackage::RemoveAllPackages();
    }
};

TEST_F(PackageReproTest, EachFaultIsOneErrorAndTheRestLoads) {
    struct Case {
        const char* file;
        const char* error;
        std::function<void(GComponent& main)> rest;
        // Most repros are a single component and keep this default. A multi-file package can name
        // another component to build, as the nested one does with "A".
        const char* component = "Main";
    };
    // Each row pairs an error text with a proof that the damage stayed local: the faulty member
    // falls back to a default or its owner is dropped, while the rest of the component is still
    // there. An ASSERT inside a row leaves just that lambda, so the cleanup in the helper still
    // runs.
    const Case cases[] = {
        {"ui-component-type-not-text.txt", "component \"Main\": \"type\" has the wrong kind",
         [](GComponent& main) { EXPECT_EQ(main.type(), ObjectType::Component); }},
        {"ui-child-type-number.txt", "component \"Main\": child \"a\": \"type\" has the wrong kind",
         [](GComponent& main) { EXPECT_EQ(main.numChildren(), 0); }},
        {"ui-gradient-direction-not-text.txt",
         "component \"Main\": child \"g\": \"direction\" has the wrong kind",
         [](GComponent& main) {
             auto* g = dynamic_cast<GGraph*>(main.FindChild("g"));
             ASSERT_NE(g, nullptr);
             ASSERT_TRUE(g->gradient().has_value());
             // The end colour sits beside the bad direction in the same gradient. It must survive,
             // with the direction falling back to vertical, so one bad member does not discard the
             // whole gradient.
             EXPECT_EQ(g->gradient()->to, (Color{255, 0, 0, 255}));
             EXPECT_EQ(g->gradient()->direction, GradientDirection::Vertical);
         }},
        {"ui-transition-times-not-number.txt",
         "component \"Main\": transition \"t\": \"times\" has the wrong kind",
         [](GComponent& main) { EXPECT_NE(main.FindTransition("t"), nullptr); }},
        {"ui-component-id-not-text.txt", "component \"Main\": \"id\" must be text",
         [](GComponent& main) { EXPECT_EQ(main.name(), "Main"); }},
        {"ui-layer-huge.txt", "child \"g\": \"layer\" must be from -1000 to 1000, not 1e+20",
         [](GComponent& main) {
             GObject* g = main.FindChild("g");
             ASSERT_NE(g, nullptr);
             // 1e+20 does not fit an int. The value is refused before it is used, so the layer
             // stays 0 and is not clamped to 1000.
             EXPECT_EQ(g->renderLayer(), 0);
         }},
        {"ui-selected-page-huge.txt", "controller \"c\": \"selected\" must be from 0 to 1, not 3",
         [](GComponent& main) {
             Controller* c = main.FindController("c");
             ASSERT_NE(c, nullptr);
             // Page 3 of a two-page controller is refused, which leaves the first page selected.
             EXPECT_EQ(c->selectedIndex(), 0);
         }},
        {"ui-list-numitems-1e8.txt",
         "component \"Main\": \"numItems\" must be from 0 to 1000, not 100000000",
         [](GComponent& main) {
             // The damaged component is itself the list, so the cast is made on main and not on a
             // child.
             auto* list = dynamic_cast<GList*>(&main);
             ASSERT_NE(list, nullptr);
             EXPECT_EQ(list->numItems(), 0);
             EXPECT_NE(Make("Item"), nullptr);
         }},
        // A..K each use the next five times: E and above would make 5^6 objects and more. E is
        // left out with one error; A..D load without their E, F..K whole.
        {"ui-nested-components-5pow10.txt",
         "component \"E\": would build more than 10000 objects and is left out",
         [](GComponent& a) {
             // A, B, C and D contribute 1, 5, 25 and 125 objects, 156 in all. The Ds are there
             // without children because each of their five uses of E was left out.
             EXPECT_EQ(CountObjects(a), 1 + 5 + 25 + 125) << "A, its Bs, Cs and Ds";
             auto f = Make("F");
             ASSERT_NE(f, nullptr);
             // F has 7031 objects and fits under 10000. E would need 1 + 5 * 7031 = 35156, which
             // makes it the lowest component in the chain to go over.
             EXPECT_EQ(CountObjects(*f), 7031);
         },
         "A"},
    };
    for (const Case& c : cases) {
        // All rows share the same helper lines, so the trace is what tells a reader which repro
        // file failed.
        SCOPED_TRACE(c.file);
        ExpectOneFaultAndTheRest(ReproPackage::FromFile(c.file), c.error, c.rest, c.component);
    }
}

// Members that are read the same way, each with its own wrong kind or out-of-range value.
TEST_F(PackageReproTest, OtherWrongMembersAreOneErrorEach) {
    // These faults are short enough to be written inline: component is the JSON text of Main
    // itself, not a name as in the test above.
    struct Case {
        const char* component;
        const char* error;
        std::function<void(GComponent& main)> rest;
    };
    // Several values are picked to expose a careless conversion. 1e300 fits a double but not a
    // float, and 4294967296 is 2^32, which cut down to 32 bits would become 0 and quietly name the
    // existing page "a".
    const Case cases[] = {
        {R"({"type":"list","lineItemCount":1e12})",
         "component \"Main\": \"lineItemCount\" must be from 0 to 1000",
         [](GComponent& main) { EXPECT_NE(dynamic_cast<GList*>(&main), nullptr); }},
        {R"({"size":[1e300,5],"children":[{"type":"graph","name":"g"}]})",
         "component \"Main\": \"size\" must be [number, number]",
         [](GComponent& main) { EXPECT_NE(main.FindChild("g"), nullptr); }},
        {R"({"children":[{"type":"graph","name":"g","alpha":1e300}]})",
         "child \"g\": \"alpha\" is out of range",
         [](GComponent& main) {
             ASSERT_NE(main.FindChild("g"), nullptr);
             EXPECT_FLOAT_EQ(main.FindChild("g")->alpha(), 1);
         }},
        {R"({"children":[{"type":"graph","name":"g","xy":[2e6,0]}]})",
         "child \"g\": \"xy\" must be [number, number], each from -1000000 to 1000000",
         [](GComponent& main) {
             ASSERT_NE(main.FindChild("g"), nullptr);
             // The pair is dropped, not clamped: an x of 2000000 leaves 0 and not 1000000.
             EXPECT_EQ(main.FindChild("g")->xy(), Vec2(0, 0));
         }},
        {R"({"children":[{"type":"text","name":"t","font":{"size":5000}}]})",
         "child \"t\": \"font\" size must be from 1 to 1000",
         [](GComponent& main) { EXPECT_NE(main.FindChild("t"), nullptr); }},
        {R"({"type":"progress","progress":{"max":1e300}})",
         "component \"Main\": \"max\" is out of range: 1e+300",
         [](GComponent& main) {
             auto* bar = dynamic_cast<GProgressBar*>(&main);
             ASSERT_NE(bar, nullptr);
             // Compares with a freshly made bar, so the test holds whatever the default maximum
             // is.
             EXPECT_EQ(bar->max(), GProgressBar().max());
         }},
        {R"({"children":[{"type":"graph","name":"g","visible":1}]})",
         "child \"g\": \"visible\" has the wrong kind",
         [](GComponent& main) { EXPECT_NE(main.FindChild("g"), nullptr); }},
        {R"({"transitions":[{"name":"t","tracks":[{"prop":"alpha","keys":[{"time":0,"value":1e300}]}]}]})",
         "transition \"t\": key values of this track must be numbers",
         [](GComponent& main) { EXPECT_NE(main.FindTransition("t"), nullptr); }},
        {R"({"controllers":[{"name":"c","pages":["a","b"]}],"transitions":[{"name":"t","tracks":[
            {"prop":"controller","controller":"c","keys":[{"time":0,"value":4294967296}]}]}]})",
         "transition \"t\": switches \"c\" to a missing page 4294967296",
         [](GComponent& main) { EXPECT_NE(main.FindTransition("t"), nullptr); }},
        {R"({"children":[{"type":"graph","name":"g","gradient":{"to":"#00ff00","direction":"up"}}]})",
         "child \"g\": unknown gradient direction \"up\"",
         [](GComponent& main) {
             auto* g = dynamic_cast<GGraph*>(main.FindChild("g"));
             ASSERT_NE(g, nullptr);
             EXPECT_TRUE(g->gradient().has_value());
         }},
    };
    // A page named by a list nested a hundred thousand deep is named in the error by its kind.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The nested list is the single entry of "pages", so it takes the place where a page name
    // belongs. Printing or walking it by plain recursion would go 100000 levels deep and could
    // exhaust the stack.
    const std::string deepPage =
        R"({"controllers":[{"name":"c","pages":["a"]}],"children":[{"type":"graph","name":"g",
            "gears":{"display":{"controller":"c","pages":[)" +
        deep + "]}}}]}";
    ExpectOneFaultAndTheRest(ReproPackage(deepPage),
                             "child \"g\": display gear names a missing page \"a list\" of \"c\"",
                             [](GComponent& main) { EXPECT_NE(main.FindChild("g"), nullptr); });
    // Same nesting, but as the page of a radio button, which is checked and reported separately
    // from a display gear.
    const std::string deepRadio =
        R"({"controllers":[{"name":"c","pages":["a"]}],"children":[{"type":"button","name":"b",
            "button":{"controller":"c","page":)" +
        deep + "}}]}";
    ExpectOneFaultAndTheRest(ReproPackage(deepRadio),
                             "child \"b\": names a missing page a list of \"c\"",
                             [](GComponent& main) { EXPECT_NE(main.FindChild("b"), nullptr); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        ExpectOneFaultAndTheRest(ReproPackage(c.component), c.error, c.rest);
    }
}

// Lists are filled as they are built, so their items count against the budget, and a list that
// leads back to itself (which would never finish) is refused like one that is too big.
TEST_F(PackageReproTest, ListItemsCountAgainstTheBudget) {
    // Item is 10 objects, itself and nine graphs. Hundred makes 1 + 100 * 10 = 1001 and fits;
    // Thousand makes 10001 and misses the limit by one. Uses overrides Hundred to 1000 items, so
    // its first child alone reaches 10001. Self contains itself directly, Ping and Pong through
    // each other.
    ReproPackage pkg(R"(=== package.json
{"name":"Fuzz"}
=== components/Item.json
{"children":[{"type":"graph","name":"a"},{"type":"graph","name":"b"},{"type":"graph","name":"c"},
 {"type":"graph","name":"d"},{"type":"graph","name":"e"},{"type":"graph","name":"f"},
 {"type":"graph","name":"g"},{"type":"graph","name":"h"},{"type":"graph","name":"i"}]}
=== components/Hundred.json
{"type":"list","defaultItem":"Item","numItems":100}
=== components/Thousand.json
{"type":"list","defaultItem":"Item","numItems":1000}
=== components/Uses.json
{"children":[{"src":"Hundred","name":"h","numItems":1000},{"src":"Hundred","name":"ok"}]}
=== components/Self.json
{"type":"list","defaultItem":"Self","numItems":1}
=== components/Ping.json
{"type":"list","defaultItem":"Pong","numItems":2}
=== components/Pong.json
{"children":[{"type":"list","name":"l","defaultItem":"Ping","numItems":2}]}
)");
    LogCapture log;
    UIPackage* p = nullptr;
    EXPECT_NO_THROW(p = UIPackage::AddPackage(pkg.dir()));
    ASSERT_NE(p, nullptr);
    for (const char* refused : {"Thousand", "Self", "Ping", "Pong", "Uses"}) {
        EXPECT_TRUE(log.Contains(std::string("component \"") + refused +
                                 "\": would build more than 10000 objects"))
            << refused;
    }
    // One error per refused component: neither member of the Ping and Pong loop is reported a
    // second time through the other.
    EXPECT_EQ(log.Count(LogType::Error), 5);
    log.Clear();
    auto hundred = Make("Hundred");
    ASSERT_NE(hundred, nullptr);
    EXPECT_EQ(CountObjects(*hundred), 1 + 100 * 10);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(Make("Self"), nullptr);
    EXPECT_EQ(Make("Thousand"), nullptr);
    // A refused component can still be asked for by name. The build then gives null and logs its
    // own message, worded without the colon that the load message has after the name.
    EXPECT_TRUE(log.Contains("component \"Thousand\" would build more than 10000 objects"));
    EXPECT_EQ(log.Count(LogType::Error), 2) << "each refused build says so";
}

// Checking a package builds each component once in turn; past a budget for the whole package the
// remaining components are left out with one error, so a package of many large components
// cannot keep the loader busy without end.
TEST_F(PackageReproTest, APackageIsCheckedWithinABudget) {
    // Item costs 10 and each list 1 + 900 * 10 = 9001. Eleven lists and Item come to 99021; a
    // twelfth would bring that to 108022, past the limit of 100000. Each list alone stays under
    // the 10000 allowed for one component.
    std::string text = R"(=== package.json
{"name":"Fuzz"}
=== components/Item.json
{"children":[{"type":"graph","name":"a"},{"type":"graph","name":"b"},{"type":"graph","name":"c"},
 {"type":"graph","name":"d"},{"type":"graph","name":"e"},{"type":"graph","name":"f"},
 {"type":"graph","name":"g"},{"type":"graph","name":"h"},{"type":"graph","name":"i"}]}
)";
    // Eleven lists of 9001 objects fit in 100,000 with Item; the twelfth and thirteenth do not.
    for (int i = 1; i <= 13; ++i) {
        // The padded number keeps text order and number order the same. Without it "L10" would
        // sort before "L2", and the first component left out would not be L12.
        text += "=== components/L" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                ".json\n{\"type\":\"list\",\"defaultItem\":\"Item\",\"numItems\":900}\n";
    }
    ReproPackage pkg(text);
    LogCapture log;
    UIPackage* p = UIPackage::AddPackage(pkg.dir());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(
        log.Contains("ui package \"Fuzz\": 2 components from \"L12\" on are left out: "
                     "the package would build more than 100000 objects"));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(p->errorCount(), 1);
    // Item and L01 to L11 remain. L12 and L13 share the single error, which names where the cut
    // begins and how many follow.
    EXPECT_EQ(p->ComponentNames().size(), 12u);
    EXPECT_EQ(p->FindItem("L12"), nullptr);
    auto last = Make("L11");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(CountObjects(*last), 9001);
}

TEST_F(PackageReproTest, AnOversizedComponentFileIsRefusedUnread) {
    ReproPackage pkg(R"(=== package.json
{"name":"Fuzz"}
=== components/Small.json
{}
)");
    const fs::path big = fs::path(pkg.dir()) / "components" / "Big.json";
    std::ofstream(big) << "{";
    // Growing the file fills it with zero bytes up to 17825792, just above the limit of 16777216.
    // The content is no valid JSON, so parsing it would give a different error than the one about
    // size.
    fs::resize_file(big, 17 * 1024 * 1024);
    LogCapture log;
    UIPackage* p = UIPackage::AddPackage(pkg.dir());
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(log.Contains("Big.json is larger than 16777216 bytes"));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_NE(Make("Small"), nullptr);
}

// A gap that (nearly) cancels the item size makes the pitch of a list tiny or nothing: the lines
// in view and the items per line are then counted without overflowing, and every item shows.
TEST_F(PackageReproTest, AListWhoseGapCancelsItsItemSizeShowsEveryItem) {
    // Column has a pitch of 10 - 9.99999, about 0.00001, so a view 1000000 high would hold some
    // 10^11 lines, far more than an int can count. Flow has a pitch of exactly 10 - 10 = 0, where
    // dividing the width by the pitch has no finite result.
    ReproPackage pkg(R"(=== package.json
{"name":"Fuzz"}
=== components/Item.json
{"size":[10,10]}
=== components/Column.json
{"type":"list","virtual":true,"size":[100,1000000],"defaultItem":"Item","lineGap":-9.99999}
=== components/Flow.json
{"type":"list","virtual":true,"layout":"flowHorizontal","size":[100,100],"defaultItem":"Item",
 "columnGap":-10}
)");
    LogCapture log;
    ASSERT_NE(UIPackage::AddPackage(pkg.dir()), nullptr);
    for (const char* name : {"Column", "Flow"}) {
        SCOPED_TRACE(name);
        auto object = Make(name);
        auto* list = dynamic_cast<GList*>(object.get());
        ASSERT_NE(list, nullptr);
        list->numItems(5);
        // The count of lines in view has to be capped by the number of items: five exist, so five
        // objects are made.
        EXPECT_EQ(list->numChildren(), 5);
    }
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(PackageReproTest, AnItemEntryWithAWrongMemberIsLeftOutAlone) {
    // "d" names a file whose name is longer than any the system allows.
    ReproPackage pkg(R"(=== package.json
{"name":"Fuzz","images":[{"name":"a","emoji":"x","size":[1,1],"id":5},
 {"name":"b","emoji":"y","size":[1,1],"scale9":[1,"2",3,4]},{"name":"c","emoji":"z","size":[2,2]},
 {"name":"d","size":[1,1],"file":")" +
                     std::string(5000, 'x') + R"("}]}
)");
    LogCapture log;
    UIPackage* p = nullptr;
    // std::filesystem calls that take no error_code can throw for a name the system rejects, so
    // the 5000-character name must end as a logged error and not as an exception.
    EXPECT_NO_THROW(p = UIPackage::AddPackage(pkg.dir()));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(log.Contains("ui package \"Fuzz\": item \"a\": \"id\" must be text"));
    EXPECT_TRUE(log.Contains("ui package \"Fuzz\": item \"b\": \"scale9\" must be four numbers"));
    // Matches the start of the long name, which is enough to tell this error from others.
    EXPECT_TRUE(log.Contains("ui package \"Fuzz\": item \"d\": missing file xxxx"));
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_EQ(p->FindItem("a"), nullptr);
    EXPECT_EQ(p->FindItem("d"), nullptr);
    ASSERT_NE(p->FindItem("b"), nullptr);
    // Unlike "a" and "d", item "b" is kept: a bad "scale9" costs the item just that member, while
    // a bad id or a missing file costs the whole entry.
    EXPECT_FALSE(p->FindItem("b")->scale9.has_value());
    ASSERT_NE(p->FindItem("c"), nullptr);
    EXPECT_EQ(p->FindItem("c")->size, Vec2(2, 2));
}

}  // namespace
}  // namespace ui
