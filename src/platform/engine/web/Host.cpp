#include "platform/engine/Host.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

namespace engine::host {

namespace {

std::function<bool()>& Frame() {
    static std::function<bool()> frame;
    return frame;
}

std::function<std::string(const std::string&)>& Commands() {
    static std::function<std::string(const std::string&)> run;
    return run;
}

std::function<void()>& Hidden() {
    static std::function<void()> hidden;
    return hidden;
}

// A page that measures the frames (bench/web_bench.mjs) hears what each one cost, in ms.
// clang-format off
EM_JS(void, ReportFrameCost, (double ms), {
    if (Module.pelmoraFrameCost) Module.pelmoraFrameCost(ms);
});
// clang-format on

void OneFrame() {
    const double start = emscripten_get_now();
    const bool goOn = Frame()();
    ReportFrameCost(emscripten_get_now() - start);
    if (!goOn) {
        emscripten_cancel_main_loop();
    }
}

}  // namespace

void RunMainLoop(const std::function<bool()>& frame) {
    Frame() = frame;
    // 0: the browser's animation frames; true: the caller's stack is kept as it is.
    emscripten_set_main_loop(&OneFrame, 0, true);
}

bool DisplayPacesFrames() {
    return true;
}

// The file system is memory copied whole to IndexedDB; SQLite's shared-memory index for a
// write-ahead journal has no place there, and a rollback journal deleted at each commit leaves
// only the database file to copy.
const char* StoreJournalMode() {
    return "DELETE";
}

void PersistFiles() {
    // The page's script (web/shell.js) copies the file system to IndexedDB, one copy at a time,
    // and once more after the one running if files changed meanwhile.
    EM_ASM({
        if (Module.pelmoraPersist)
            Module.pelmoraPersist();
    });
}

bool PersistFailing() {
    // clang-format off
    return EM_ASM_INT({ return Module.pelmoraPersistFailed ? 1 : 0; }) != 0;
    // clang-format on
}

bool TakesCommands() {
    return true;
}

void OfferCommands(const std::function<std::string(const std::string&)>& run) {
    Commands() = run;
}

bool DriverMovesTime() {
    // clang-format off
    return EM_ASM_INT({ return Module.pelmoraManualClock ? 1 : 0; }) != 0;
    // clang-format on
}

void OnHidden(const std::function<void()>& hidden) {
    Hidden() = hidden;
}

bool NetworkUp() {
    // clang-format off
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
    // clang-format on
}

int NotchPixels() {
    // clang-format off
    return EM_ASM_INT({ return Module.pelmoraNotchPixels ? Module.pelmoraNotchPixels() : 0; });
    // clang-format on
}

}  // namespace engine::host

// The page's entry to the automation commands: one JSON line in, the answer line out (owned by
// the program until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* pelmora_command(const char* line) {
    static std::string answer;
    auto& run = engine::host::Commands();
    answer = run ? run(line) : std::string(R"({"ok":false,"error":"the game has not started"})");
    return answer.c_str();
}

// The page calls this when it is hidden or goes away (visibilitychange, pagehide): no animation
// frame comes after, so the game is told here and not through the window's events.
extern "C" EMSCRIPTEN_KEEPALIVE void pelmora_page_hidden() {
    if (auto& hidden = engine::host::Hidden()) {
        hidden();
    }
}
