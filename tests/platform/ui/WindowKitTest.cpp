/*
 * Tests the helpers that window code uses to find, bind and watch the parts of its component. One
 * group builds a small tree in code and checks when disposal watchers run. The other writes a
 * package to a temporary folder, loads it and looks up parts by path. Successful and failed
 * lookups are told apart by the returned pointer and by the errors captured from the log. Lookups
 * also leave a record of required names on the root, which the last tests compare with the package
 * on disk, first unchanged and then after an edit that breaks it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/ui/WindowKit.h"
#include "support/TempDir.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogType;

// A package "Kit" in a folder of its own: a window with a background, a panel holding a close
// button (an instance of "Btn"), a switch on the panel and an opening animation. With broken set
// the same window as a later edit might leave it: the close button drawn as a shape, the switch
// and the animation gone, and no "Btn".
struct KitPackage {
    // Must stay above dir, which is initialised from it: members are initialised in the order they
    // are declared.
    testsupport::TempDir folder{"ui-kit"};
    fs::path dir = folder.path();
    explicit KitPackage(bool broken = false) {
        // Creates the folders first, since an output file stream does not create missing
        // directories.
        fs::create_directories(dir / "Kit" / "components");
        Write("package.json", R"({"name":"Kit"})");
        // The button form gives no size and leaves that to "Btn", which is 80 by 40. The broken
        // form is a plain shape of that same size under the same name, so only its kind differs.
        const std::string closeBtn =
            broken ? R"({"type":"graph","name":"close_btn","xy":[10,10],"size":[80,40]})"
                   : R"({"type":"button","src":"Btn","name":"close_btn","xy":[10,10]})";
        Write("components/Wnd.json", R"({"size":[400,400],
          "controllers":[{"name":"language","pages":["English","French"]}],
          "children":[
            {"type":"graph","name":"close_panel","size":[400,400]},
            {"type":"component","name":"dipanel","xy":[50,50],"size":[300,300],)" +
                                         std::string(broken ? "" : R"(
              "controllers":[{"name":"status","pages":["win","lose"]}],)") +
                                         R"(
              "children":[)" + closeBtn + R"(]}
          ])" + std::string(broken ? "}" : R"(,
          "transitions":[{"name":"up_in","tracks":[{"target":"dipanel","prop":"alpha",
            "keys":[{"time":0,"value":0},{"time":0.2,"value":1}]}]}]})"));
        if (!broken) {
            Write("components/Btn.json", R"({"type":"button","size":[80,40],
              "children":[{"type":"text","name":"title","size":[80,40]}]})");
        }
    }
    void Write(const std::string& relative, const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read straight away.
        std::ofstream(dir / "Kit" / relative) << text;
    }
    // The folder that contains "Kit", not the package folder itself. AddPackage needs "/Kit"
    // appended, while Check takes this path as it is.
    std::string root() const { return dir.string(); }
};

class WindowKitTest : public test::UiTest {
  protected:
    // A window-sized component with a panel holding a button-sized shape.
    GComponent* MakeWindow() {
        // The tree owns the component. The returned pointer is only borrowed and ends with the
        // root or with a disposal.
        auto* wnd = root().Add(std::make_unique<GComponent>());
        wnd->name("wnd");
        wnd->SetSize(200, 200);
        auto* panel = wnd->Add(std::make_unique<GComponent>());
        panel->name("panel");
        panel->SetSize(200, 200);
        auto* shape = panel->Add(std::make_unique<GGraph>());
        shape->name("shape");
        shape->SetSize(50, 50);
        return wnd;
    }
};

// What a window's own object sees of its component's end, by how the component goes.
TEST_F(WindowKitTest, DisposalReachesTheWatcherOnceHoweverTheComponentGoes) {
    enum class Way { Dispose, DisposeParent, ResetRoot, DisposeTwiceAndFlush };
    for (Way way : {Way::Dispose, Way::DisposeParent, Way::ResetRoot, Way::DisposeTwiceAndFlush}) {
        SCOPED_TRACE(static_cast<int>(way));
        GRoot::ResetInstance();
        GComponent* wnd = MakeWindow();
        GObject* shape = wnd->GetChildByPath("panel.shape");
        Lifetime owner;
        int calls = 0;
        // Starts empty, so a watcher that never ran differs from one that ran and found the window
        // out of the tree.
        std::optional<bool> inTree;
        shape->OnDisposed(owner, [&] { ++calls; });
        // HasInstance is asked first because this watcher also runs while the root itself is being
        // reset, when there may be no root to search.
        wnd->OnDisposed(owner, [&] { inTree = GRoot::HasInstance() && root().IsAncestorOf(wnd); });
        switch (way) {
            case Way::Dispose:
                shape->Dispose();
                break;
            case Way::DisposeParent:
                wnd->Dispose();
                EXPECT_EQ(inTree, false)
                    << "the watcher runs once the component is out of the tree";
                break;
            case Way::ResetRoot:
                GRoot::ResetInstance();
                break;
            // The second Dispose, the frames after it and the final reset each offer a chance to
            // notify again; the count must still be 1.
            case Way::DisposeTwiceAndFlush:
                shape->Dispose();
                shape->Dispose();
                Advance(0.1f);
                GRoot::ResetInstance();
                break;
        }
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(WindowKitTest, AWatcherThatWentFirstIsNeverCalled) {
    GComponent* wnd = MakeWindow();
    GObject* shape = wnd->GetChildByPath("panel.shape");
    // The callbacks hold shared copies of the counter, so it stays valid for as long as any of
    // them is stored.
    auto calls = std::make_shared<int>(0);
    {
        // The window's own object, gone before its component (a watcher on the stack that ended).
        Lifetime owner;
        wnd->OnDisposed(owner, [calls] { ++*calls; });
    }
    // An owner that is itself a toolkit object.
    shape->OnDisposed(wnd->GetChild("panel")->token(), [calls] { ++*calls; });
    // Disposing the panel takes the shape with it. The panel's token expires before the shape's
    // watchers are told, so this watcher stays silent.
    wnd->GetChild("panel")->Dispose();
    EXPECT_EQ(*calls, 0) << "the panel owned the shape's watcher and went first";
    // Adds 10 where the kept watcher adds 1, so the final total shows which of them ran: 1 is
    // right, 10 or 11 would mean the removed one was called.
    const int removed = wnd->OnDisposed([calls] { *calls += 10; });
    const int kept = wnd->OnDisposed([calls] { ++*calls; });
    EXPECT_GT(kept, 0);
    EXPECT_TRUE(wnd->RemoveOnDisposed(removed));
    wnd->Dispose();
    EXPECT_EQ(*calls, 1);
}

TEST_F(WindowKitTest, AWatcherMayDisposeAndWatchWhileBeingTold) {
    GComponent* wnd = MakeWindow();
    auto* other = root().Add(std::make_unique<GComponent>());
    int otherGone = 0;
    other->OnDisposed([&] { ++otherGone; });
    wnd->OnDisposed([&] {
        other->Dispose();
        // Real ids are above 0, so 0 means nothing was registered. Were the watcher stored and run
        // after all, its body would fail the test.
        EXPECT_EQ(wnd->OnDisposed([] { ADD_FAILURE(); }), 0) << "a gone object takes no watcher";
    });
    wnd->Dispose();
    EXPECT_EQ(otherGone, 1);
    Advance(0.1f);
}

class KitTest : public test::UiTest {
  protected:
    void SetUp() override {
        // Comes first because it resets the process state, which would otherwise drop the package
        // loaded below.
        UiTest::SetUp();
        LogCapture log;
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use wnd_
        // without checking it.
        ASSERT_NE(UIPackage::AddPackage(package_.root() + "/Kit"), nullptr);
        wnd_ = root().Add(UIPackage::CreateObject("Kit", "Wnd"))->asCom();
        ASSERT_NE(wnd_, nullptr);
        ASSERT_EQ(log.Count(LogType::Error), 0) << log.Entries()[0].text;
    }
    // Keeps the package folder on disk for the whole test, because the required-name check reads
    // it again after the package has been unloaded.
    KitPackage package_;
    GComponent* wnd_ = nullptr;
};

TEST_F(KitTest, TypedLookupsYieldThePartOrOneClearError) {
    struct Case {
        const char* what;
        // Wrapped in a function so that it runs inside the log capture of its own case. Returning
        // const void* lets lookups of different types share one table.
        std::function<const void*()> lookup;
        bool found;
        const char* message;  // of the one error, or nullptr for none
    };
    // A typed variable, so the helper receives a null component pointer just as window code would
    // pass it.
    GComponent* none = nullptr;
    const Case cases[] = {
        {"nested button", [&] { return Get<GButton>(wnd_, "dipanel.close_btn"); }, true, nullptr},
        {"slashes and deeper", [&] { return Get<GTextField>(wnd_, "dipanel/close_btn/title"); },
         true, nullptr},
        {"any object", [&] { return Get(wnd_, "close_panel"); }, true, nullptr},
        {"missing", [&] { return Get<GButton>(wnd_, "dipanel.nope"); }, false,
         "component \"Kit/Wnd\" has no button \"dipanel.nope\""},
        {"wrong kind", [&] { return Get<GButton>(wnd_, "close_panel"); }, false,
         "component \"Kit/Wnd\": \"close_panel\" is a graph, not a button"},
        {"through a leaf", [&] { return Get<GList>(wnd_, "close_panel.list"); }, false,
         "has no list \"close_panel.list\""},
        {"null component", [&] { return Get<GButton>(none, "close_btn"); }, false, nullptr},
        {"own switch", [&] { return GetController(wnd_, "language"); }, true, nullptr},
        {"child's switch", [&] { return GetController(wnd_, "dipanel.status"); }, true, nullptr},
        {"missing switch", [&] { return GetController(wnd_, "dipanel.nope"); }, false,
         "component \"Kit/Wnd\" has no controller \"dipanel.nope\""},
        {"animation", [&] { return GetTransition(wnd_, "up_in"); }, true, nullptr},
        {"missing animation", [&] { return GetTransition(wnd_, "down_out"); }, false,
         "has no animation \"down_out\""},
        {"optional, missing", [&] { return Find<GButton>(wnd_, "dipanel.nope"); }, false, nullptr},
        {"optional, wrong kind", [&] { return Find<GButton>(wnd_, "close_panel"); }, false,
         nullptr},
        {"optional, there", [&] { return Find<GButton>(wnd_, "dipanel.close_btn"); }, true,
         nullptr},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps the error count to this one lookup.
        LogCapture log;
        EXPECT_EQ(c.lookup() != nullptr, c.found) << c.what;
        // A failed Get logs one error, while Find and a null component fail silently.
        EXPECT_EQ(log.Count(LogType::Error), c.message ? 1 : 0) << c.what;
        if (c.message != nullptr) {
            EXPECT_TRUE(log.Contains(c.message))
                << c.what << ": " << (log.Entries().empty() ? "" : log.Entries()[0].text);
        }
    }
}

TEST_F(KitTest, BindTakesAHandlerWithOrWithoutTheEvent) {
    int plain = 0;
    GObject* sender = nullptr;
    auto* btn = Bind<GButton>(wnd_, "dipanel.close_btn", [&] { ++plain; });
    ASSERT_NE(btn, nullptr);
    // Without a type argument the same object comes back. Both handlers stay attached, and the tap
    // below runs each of them.
    EXPECT_EQ(Bind(wnd_, "dipanel.close_btn", [&](EventContext& e) { sender = e.sender(); }), btn);
    {
        // A handler tied to the life of a window object that has gone does nothing.
        Lifetime owner;
        // The guard outlives its owner here. The tap finds it still attached, but plain ends at 1
        // and not 101.
        Bind(wnd_, "dipanel.close_btn", owner.Guard([&] { plain += 100; }));
    }
    // Converts a point inside the button to global coordinates, since the button sits at an offset
    // within the panel, which has its own offset in the window.
    Tap(btn->LocalToGlobal({5, 5}));
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(sender, btn);

    // An object rendered again for another index runs only the latest handler.
    std::vector<int> claimed;
    for (int index : {3, 7})
        ReplaceClick(btn, [&claimed, index] { claimed.push_back(index); });
    Tap(btn->LocalToGlobal({5, 5}));
    EXPECT_EQ(claimed, std::vector<int>{7});
    // Still 1 after the second tap: ReplaceClick also removed the handlers attached earlier
    // through Bind.
    EXPECT_EQ(plain, 1);

    LogCapture log;
    EXPECT_EQ(Bind(wnd_, "nope", [&] { ++plain; }), nullptr);
    EXPECT_EQ(OnClick(nullptr, [] {}), 0);
    // Only the failed Bind logs. OnClick on a null object returns 0 without an error.
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(KitTest, EachLookupIsRecordedUnderTheDesignThatHoldsIt) {
    auto* dipanel = Get<GComponent>(wnd_, "dipanel");
    auto* btn = Get<GButton>(dipanel, "close_btn");  // the inline panel belongs to "Wnd"
    Get<GTextField>(btn, "title");                   // the button is an instance of "Btn"
    GetController(dipanel, "status");
    GetTransition(wnd_, "up_in");
    Bind(wnd_, "close_panel", [] {});
    Get<GButton>(wnd_, "dipanel.close_btn");  // the same need twice is one entry
    Find<GButton>(wnd_, "dipanel.maybe");     // optional parts are no need
    auto* made = wnd_->Add(std::make_unique<GComponent>());
    made->name("made");
    {
        // Holds back the error of a lookup that is bound to fail, since "made" has no children.
        // What matters is that it leaves no entry in the record.
        LogCapture log;
        Get(made, "anything");  // parts made in code are not in the design
    }

    // Lists the needs recorded for one component as "path:kind". Controllers and animations carry
    // no kind, so they appear as a bare path; a component without a record gives an empty list.
    auto paths = [&](const std::string& component) {
        std::vector<std::string> out;
        const auto& entries = root().requiredNames().entries();
        auto it = entries.find({"Kit", component});
        if (it != entries.end()) {
            for (const RequiredName& n : it->second)
                out.push_back(n.path + (n.kind.empty() ? "" : ":" + n.kind));
        }
        return out;
    };
    // One entry for "Wnd" and one for "Btn"; neither the inline panel nor "made" gets its own.
    EXPECT_EQ(root().requiredNames().entries().size(), 2u);
    // Ordered by path, not by call: "close_panel" was looked up last but comes first. The lookup
    // of "close_btn" relative to the panel is stored as "dipanel.close_btn", the same entry as the
    // full path.
    EXPECT_EQ(paths("Wnd"),
              (std::vector<std::string>{"close_panel:object", "dipanel:component",
                                        "dipanel.close_btn:button", "dipanel.status", "up_in"}));
    EXPECT_EQ(paths("Btn"), std::vector<std::string>{"title:text"});

    // Against the package as shipped there is nothing to say.
    UIPackage::RemoveAllPackages();
    // The record outlives the unloaded packages, and the check reads the design from the given
    // folder.
    EXPECT_EQ(root().requiredNames().Check(package_.root()), std::vector<std::string>{});
}

TEST_F(KitTest, TheCheckNamesEveryNeedThePackageNoLongerMeets) {
    // Looks up the title from the button itself, so the need goes to "Btn". The next line reaches
    // the same text from the window, which records it under "Wnd".
    Get<GTextField>(Bind<GButton>(wnd_, "dipanel.close_btn", [] {}), "title");
    Get<GTextField>(wnd_, "dipanel.close_btn.title");
    GetController(wnd_, "dipanel.status");
    GetController(wnd_, "language");
    GetTransition(wnd_, "up_in");
    Get<GGraph>(wnd_, "close_panel");

    UIPackage::RemoveAllPackages();
    // A second folder with the edited design. The names were recorded against the intact one, as
    // happens when a package changes after the code was written.
    KitPackage edited(/*broken=*/true);
    LogCapture log;
    // "language" and "close_panel" still exist in the edited design and are not reported. The
    // missing "Btn" gives one message for the whole component instead of one for its title.
    EXPECT_EQ(root().requiredNames().Check(edited.root()),
              (std::vector<std::string>{
                  "\"Kit/Btn\" is not a component of the package",
                  "\"Kit/Wnd\" \"dipanel.close_btn\" is a graph, not a button",
                  "\"Kit/Wnd\" has no text \"dipanel.close_btn.title\"",
                  "\"Kit/Wnd\" has no controller \"dipanel.status\"",
                  "\"Kit/Wnd\" has no animation \"up_in\"",
              }));
    UIPackage::RemoveAllPackages();
    // When the package folder itself is missing, a single message replaces the separate ones for
    // each need.
    EXPECT_EQ(
        root().requiredNames().Check(edited.root() + "/elsewhere"),
        std::vector<std::string>{"package \"Kit\" is not under " + edited.root() + "/elsewhere"});
}

}  // namespace
}  // namespace ui
