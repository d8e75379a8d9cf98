#include "platform/engine/StaticReset.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

struct Entry {
    StaticReset::Stage stage;
    std::function<void()> reset;
};

// Built on first use: registrations run while the program's statics are being initialised, in
// an order between files that nothing fixes.
std::vector<Entry>& Entries() {
    static auto* entries = new std::vector<Entry>();
    return *entries;
}

}  // namespace

StaticReset::StaticReset(Stage stage, std::function<void()> reset) {
    Entries().push_back({stage, std::move(reset)});
}

void StaticReset::RunAll() {
    for (int stage = 0; stage <= static_cast<int>(Stage::Audio); ++stage) {
        for (const Entry& entry : Entries()) {
            if (static_cast<int>(entry.stage) == stage && entry.reset) {
                entry.reset();
            }
        }
    }
}

}  // namespace engine
