#include "windows/ThemeWindows.h"

#include "windows/ThemeWnd.h"
#include "windows/UnlockWnd.h"
#include "windows/WindowOpeners.h"

void InstallThemeWindows() {
    WindowOpeners::Set(WindowOpeners::kThemes, [] { ThemeWnd::Instance().Show(); });
    WindowLinks::Get().unlock = [](const std::string& picture) {
        UnlockWnd::Instance().Show(picture);
    };
}
