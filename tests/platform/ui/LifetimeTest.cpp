#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "UiTestSupport.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"

namespace ui {
namespace {

using test::UiTest;

std::unique_ptr<GComponent> Panel(const char* name, float w, float h) {
    auto c = std::make_unique<GComponent>();
    c->name(name);
    c->SetSize(w, h);
    return c;
}

std::unique_ptr<GGraph> Box(const char* name, float x, float y) {
    auto g = std::make_unique<GGraph>();
    g->name(name);
    g->SetXY(x, y);
    g->SetSize(50, 50);
    g->DrawRect(0, Color::Black(), Color::White());
    return g;
}

// Scenarios that hang when they go wrong run in a child process with a deadline, so a hang fails
// the test instead of stalling the suite; the child exits 0 when every check held.
#define EXPECT_RETURNS_CLEANLY(body)         \
    EXPECT_EXIT(                             \
        {                                    \
            alarm(5);                        \
            body;                            \
            std::exit(HasFailure() ? 1 : 0); \
        },                                   \
        ::testing::ExitedWithCode(0), "")

TEST_F(UiTest, RemovingChildrenDisposedEarlierInTheSameTapReturns) {
    EXPECT_RETURNS_CLEANLY({
        auto* window = root().Add(Panel("window", 200, 200));
        auto* panel = window->Add(Panel("panel", 200, 200));
        auto* close = panel->Add(Box("close", 0, 0));
        panel->Add(Box("other", 60, 0));
        // The close handler disposes the window; a later handler of the same tap clears the
        // panel inside it.
        close->onClick().Add([&](EventContext&) { window->Dispose(); });
        root().onClick().Add([&](EventContext&) { panel->RemoveChildren(); });
        root().TouchBegin(0, {10, 10});
        root().TouchEnd(0, {10, 10});
        EXPECT_EQ(panel->numChildren(), 0);
        EXPECT_EQ(root().numChildren(), 0);
        root().Update(0.016f);
        // Children not yet disposed go the ordinary way.
        auto* other = root().Add(Panel("other", 100, 100));
        other->Add(Box("a", 0, 0));
        other->Add(Box("b", 0, 0));
        other->RemoveChildren();
        EXPECT_EQ(other->numChildren(), 0);
        root().Update(0.016f);
    });
}

}  // namespace
}  // namespace ui
