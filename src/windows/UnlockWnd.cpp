/*
 * Announces a freed theme with its picture and offers two ways on: one button just closes the
 * notice, the other hides the board, opens the theme list and hands it a callback that shows the
 * board and the result window again.
 */
#include "windows/UnlockWnd.h"

#include "board_screen/LLLookWnd.h"
#include "economy/TaskCounter.h"
#include "platform/engine/Log.h"
#include "platform/ui/UIPackage.h"
#include "platform/ui/WindowKit.h"
#include "windows/ThemeWnd.h"

namespace {

// The result window that announced the theme is another module's: it is found by its name.
constexpr const char* kGameOverWnd = "GameOverWnd";

void ShowBoardAndResult() {
    // Current() and not Instance(), which would build a new board when there is none.
    if (LLLookWnd* board = LLLookWnd::Current()) {
        board->Show();
    }
    for (WindowBase* window : WindowBase::OpenWindows()) {
        if (window->wndName() == kGameOverWnd) {
            window->Show();
            return;
        }
    }
}

}  // namespace

UnlockWnd::UnlockWnd() : UIBase<UnlockWnd>("UnlockWnd") {}

void UnlockWnd::Construct() {
    _ICon = ui::Get<ui::GLoader>(Wnd, "icon");
    ui::Bind<ui::GButton>(Wnd, "okBtn", [this] { Close(); });
    ui::Bind<ui::GButton>(Wnd, "settingBtn", [this] { GoToThemes(); });
    // Counted while the window is built, so calling Show again on the same window adds nothing.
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
    if (LLLookWnd* board = LLLookWnd::Current()) {
        board->Hide();
    }
    // Instance() builds the theme window if none exists.
    ThemeWnd::Instance()._CallBack = ShowBoardAndResult;
    Close();
}
