/*
 * Fills the opener table and two window links with callbacks that capture nothing. Each opener
 * asks for its window's instance when it runs, not at registration.
 */
#include "windows/SettingsWindows.h"

#include "windows/ExitWnd.h"
#include "windows/LanguageWnd.h"
#include "windows/PauseWnd.h"
#include "windows/SettingWnd.h"
#include "windows/WindowOpeners.h"

void InstallSettingsWindows() {
    WindowOpeners::Set(WindowOpeners::kSettings, [] { SettingWnd::Instance().Show(); });
    WindowOpeners::Set(WindowOpeners::kExit, [] { ExitWnd::Instance().Show(); });
    WindowOpeners::Set(WindowOpeners::kPause, [] { PauseWnd::Instance().Show(); });
    WindowOpeners::Set(WindowOpeners::kLanguage, [] { LanguageWnd::Instance().Show(); });
    WindowLinks& links = WindowLinks::Get();
    // Both links call static methods, so neither the pause nor the settings window is shown for
    // them.
    links.leaderboard = [] { PauseWnd::OnbPhb(); };
    links.share = [] { SettingWnd::OnShare(); };
}
