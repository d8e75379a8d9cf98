/*
 * Announces a freed theme and leads to the theme list. On that way the board is hidden, and a
 * callback left with ThemeWnd brings board and result back once the list starts closing.
 */
#include "windows/UnlockWnd.h"

#include "economy/TaskCounter.h"
#include "platform/engine/Log.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "windows/ThemeWnd.h"

namespace {

// The board screen and the result window that announced the theme are another module's: they
// are found by their names.
constexpr const char* kBoardWnd = "GameWnd";
constexpr const char* kGameOverWnd = "GameOverWnd";

void ShowBoardAndResult() {
    if (WindowBase* board = WindowBase::OpenWindow(kBoardWnd)) {
        // Show moves a window to the front, so the result comes second to end up above the board.
        board->Show();
    }
    if (WindowBase* result = WindowBase::OpenWindow(kGameOverWnd)) {
        result->Show();
    }
}

}  // namespace

UnlockWnd::UnlockWnd() : UIBase<UnlockWnd>("UnlockWnd") {}

void UnlockWnd::Construct() {
    _ICon = ui::Get<ui::GLoader>(Wnd, "icon");
    ui::Bind<ui::GButton>(Wnd, "okBtn", [this] { Close(); });
    ui::Bind<ui::GButton>(Wnd, "settingBtn", [this] { GoToThemes(); });
    // Counted here and not in Show, so showing the same window again adds no second unlock.
    TaskCounter::Complete(TaskType::LOCK_THEME, 1, false);
}

void UnlockWnd::Show(const std::string& title) {
    WindowBase::Show();
    if (_ICon == nullptr) {
        return;
    }
    const std::string url = "ui://Game/" + title;
    if (ui::UIPackage::FindItemByURL(url) == nullptr) {
        engine::Log::Error("UnlockWnd: the package has no theme picture \"" + title + "\"");
        // Better no picture than the design's sample one.
        _ICon->url("");
        return;
    }
    _ICon->url(url);
}

void UnlockWnd::GoToThemes() {
    if (WindowBase* board = WindowBase::OpenWindow(kBoardWnd)) {
        board->Hide();
    }
    // A free function that captures nothing, so it stays valid after this window has closed.
    ThemeWnd::Instance()._CallBack = ShowBoardAndResult;
    Close();
}
