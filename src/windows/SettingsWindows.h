#pragma once

// Registers the pause, settings, language and exit windows under their names, and the
// leaderboard and share actions other windows ask for. The game calls it once at start-up.
void InstallSettingsWindows();
