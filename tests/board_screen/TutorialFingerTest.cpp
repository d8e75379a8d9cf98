// The tutorial's finger in the running program: it keeps away while a window lies over the board.

#include <gtest/gtest.h>

#include <string>

#include "app/AppShell.h"
#include "board_screen/Yindao.h"
#include "platform/engine/Log.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "support/FingerTap.h"
#include "support/TempDir.h"
#include "windows/HelpWindows.h"
#include "windows/WindowOpeners.h"

namespace {

// Looks the target up by its dotted path from the shell's root. A missing object fails the test
// here, but the ASSERT leaves only this helper, so the caller runs on.
void Tap(AppShell& shell, const std::string& path) {
    ui::GObject* target = shell.root().GetChildByPath(path);
    ASSERT_NE(target, nullptr) << path;
    testsupport::FingerTap(target);
}

// Counts the finger as away both when it was never created and when it exists but is parked at
// kParked.
bool FingerShows() {
    const ui::GComponent* finger = Yindao::_Yindao();
    return finger != nullptr && finger->x() != Yindao::kParked;
}

class TutorialFinger : public ::testing::Test {
  protected:
    // Runs even when an ASSERT ends the test early, so the openers' state does not reach the next
    // test.
    void TearDown() override { WindowOpeners::ResetForTests(); }
};

TEST_F(TutorialFinger, KeepsAwayWhileAWindowLiesOverTheBoard) {
    engine::Log::SetEcho(false);
    const testsupport::TempDir dir("tutorial-finger");
    AppOptions options;
    options.headless = true;
    options.dataDir = dir.File("data");
    AppShell shell(options, nullptr);
    shell.Start();
    shell.Advance(2000, 16);
    Tap(shell, "MainWnd.LoginBtn");
    shell.Advance(1000, 16);
    ASSERT_TRUE(FingerShows());

    // The help panel stands for any window over the board.
    Tap(shell, "GameWnd.wenhaoBtn");
    ASSERT_TRUE(TipsWnd::Exist());
    // Three times the second that was enough to bring the finger out above, so its absence cannot
    // be put down to a short wait.
    shell.Advance(3000, 16);
    EXPECT_FALSE(FingerShows());

    TipsWnd::Instance().Hide();
    shell.Advance(1000, 16);
    EXPECT_TRUE(FingerShows());
}

}  // namespace
