#include "windows/ThemeWindows.h"

#include <functional>
#include <utility>

#include "windows/ThemeWnd.h"
#include "windows/UnlockWnd.h"
#include "windows/WindowOpeners.h"

void InstallThemeWindows() {
    WindowOpeners::Set(WindowOpeners::kThemes, [] { ThemeWnd::Instance().Show(); });
    WindowLinks::Get().unlock = [](const std::string& picture) {
        UnlockWnd::Instance().Show(picture);
    };
    // From the pause window: the theme list over the hidden board, and back when it closes.
    WindowLinks::Get().themes = [](std::function<void()> onClose) {
        ThemeWnd& themes = ThemeWnd::Instance();
        themes._CallBack = std::move(onClose);
        themes.Show();
    };
}
