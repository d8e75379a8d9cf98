#pragma once

// Plugs the theme windows into the game: the home screen's themes button opens the theme list,
// and the result window's announcement of a freed theme opens the unlock notice.
void InstallThemeWindows();
