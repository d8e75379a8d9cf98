#include "platform/engine/Host.h"

namespace engine::host {

void RunMainLoop(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

bool DisplayPacesFrames() {
    return false;
}

// A write-ahead journal: readers never wait on the writer, and a commit is one append.
const char* StoreJournalMode() {
    return "WAL";
}

// SQLite's own commit is durable on a real file system.
void PersistFiles() {}

bool PersistFailing() {
    return false;
}

bool TakesCommands() {
    return false;
}

void OfferCommands(const std::function<std::string(const std::string&)>& /*run*/) {}

bool DriverMovesTime() {
    return false;
}

void OnHidden(const std::function<void()>& /*hidden*/) {}

int NotchPixels() {
    return -1;
}

}  // namespace engine::host
