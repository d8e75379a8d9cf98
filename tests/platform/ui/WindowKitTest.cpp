#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/Lifetime.h"

namespace ui {
namespace {

class WindowKitTest : public test::UiTest {
  protected:
    // A window-sized component with a panel holding a button-sized shape.
    GComponent* MakeWindow() {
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
        std::optional<bool> inTree;
        shape->OnDisposed(owner, [&] { ++calls; });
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
    auto calls = std::make_shared<int>(0);
    {
        // The window's own object, gone before its component (a watcher on the stack that ended).
        Lifetime owner;
        wnd->OnDisposed(owner, [calls] { ++*calls; });
    }
    // An owner that is itself a toolkit object.
    shape->OnDisposed(wnd->GetChild("panel")->token(), [calls] { ++*calls; });
    wnd->GetChild("panel")->Dispose();
    EXPECT_EQ(*calls, 0) << "the panel owned the shape's watcher and went first";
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
        EXPECT_EQ(wnd->OnDisposed([] { ADD_FAILURE(); }), 0) << "a gone object takes no watcher";
    });
    wnd->Dispose();
    EXPECT_EQ(otherGone, 1);
    Advance(0.1f);
}

}  // namespace
}  // namespace ui
