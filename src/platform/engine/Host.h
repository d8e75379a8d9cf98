#pragma once

#include <functional>
#include <string>

// What differs between the hosts the program runs in (a desktop process, a browser page): how
// frames are driven, how the store's files become durable, and how an outside driver reaches
// the automation commands. desktop/Host.cpp and web/Host.cpp implement it.
namespace engine::host {

// Calls `frame` until it returns false. On the desktop it then returns; in the browser the
// page's animation frames call it and RunMainLoop never returns, so what the caller holds on
// its stack lives on with the page.
void RunMainLoop(const std::function<bool()>& frame);

// True where the display paces the frames (the browser's animation frames): a frame that is
// due a little later runs now instead of waiting, as the next call may only come a whole
// display frame later.
bool DisplayPacesFrames();

// The SQLite journal mode that suits the host's file system.
const char* StoreJournalMode();

// The files the store has just written are made durable by the host (in the browser the
// in-memory file system is copied to IndexedDB, soon after, at most once at a time).
void PersistFiles();
// Whether the files cannot be made durable beyond the run: in the browser, IndexedDB could not be
// opened or read at the start (nothing is then written over it, so a fresh game never replaces
// the player's), or its last copy failed. The store reports it as a save problem, which the
// player is told of as on the desktop.
bool PersistFailing();

// Whether something outside the program drives it by the automation interface's JSON-lines
// commands while it runs in its window: the page's JavaScript in the browser (pelmoraCommand).
// The desktop runs them from --headless --script instead.
bool TakesCommands();
// Hands that driver the function that runs one command line and gives its answer line.
void OfferCommands(const std::function<std::string(const std::string&)>& run);
// Whether that driver moves the time itself, as a --headless script does: the game then starts
// on its first command, runs on the manual clock, and the window only shows what the commands
// made (the page's `?manual`, for comparing its pictures with the desktop's headless ones).
bool DriverMovesTime();

// Where the host can put the program away with no frame to come (a browser tab sent to the
// background, closed or reloaded), `hidden` runs at once when that happens, so that what the
// game keeps on losing focus is kept. The desktop's window events cover it there.
void OnHidden(const std::function<void()>& hidden);

// Whether the device has a way to the network: a default route on the desktop, the browser's
// own verdict (navigator.onLine) in the page.
bool NetworkUp();

// The height of the display's notch in screen pixels, where the host measures it (the page's
// top safe-area inset in the browser), or -1 where it does not (the desktop, whose configuration
// says what to report).
int NotchPixels();

}  // namespace engine::host
