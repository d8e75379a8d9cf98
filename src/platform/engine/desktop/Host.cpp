#include "platform/engine/Host.h"

#include <fstream>
#include <sstream>
#include <string>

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

bool NetworkUp() {
    // A default route in /proc/net/route has destination 00000000.
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // header
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string iface;
        std::string destination;
        if (fields >> iface >> destination && destination == "00000000" && iface != "lo") {
            return true;
        }
    }
    return false;
}

int NotchPixels() {
    return -1;
}

}  // namespace engine::host
