#pragma once

#include "app/automation/ScriptRunner.h"

class AppShell;

namespace ui {
class GObject;
}

namespace automation {

// The commands every session has: time, random seeds, stored values, log, help and quit.
void RegisterCoreCommands(ScriptRunner& runner, AppShell& shell);
// The interface commands: tap, tree, object, page and screenshot.
void RegisterUiCommands(ScriptRunner& runner, AppShell& shell);

// The game's own commands: windows and wallet.
void RegisterGameCommands(ScriptRunner& runner, AppShell& shell);
// The tasks and the games service: tasks, games, games_screen.
void RegisterTaskCommands(ScriptRunner& runner, AppShell& shell);
// The advertising commands: ads, ad_finish and ad_close.
void RegisterAdsCommands(ScriptRunner& runner, AppShell& shell);
// The accessibility options: access (read, and set with "set").
void RegisterAccessCommands(ScriptRunner& runner);
// What Speech has said: spoken.
void RegisterSpeechCommands(ScriptRunner& runner);
// The board screen's commands: board, tap_tile and move (registered by RegisterGameCommands).
void RegisterBoardCommands(ScriptRunner& runner, AppShell& shell);

// An object's state as JSON; with depth > 0 also its children to that depth (-1: all).
nlohmann::json DescribeObject(const ui::GObject& object, int depth);
// Finds an object by its path of names from the root ("Main/tabs/homeBtn"; '.' also separates);
// throws CommandError naming the first missing name.
ui::GObject& ResolvePath(AppShell& shell, const std::string& path);

}  // namespace automation
