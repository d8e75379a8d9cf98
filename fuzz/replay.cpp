// The replay reader: the bytes of a recorded session.
//
// Input: a replay file as it stands. Whatever reads must write back to bytes that read to the
// same records, and nothing may read past the input or take unbounded memory; a playback only
// ever gets what this reader accepted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/replay/ReplayFormat.h"

namespace {

bool Same(const replay::Record& a, const replay::Record& b) {
    return a.type == b.type && a.ms == b.ms && a.id == b.id && a.phase == b.phase && a.x == b.x &&
           a.y == b.y && a.key == b.key && a.on == b.on && a.kind == b.kind && a.value == b.value &&
           a.object == b.object && a.method == b.method && a.argument == b.argument &&
           a.prefs == b.prefs && a.scene == b.scene && a.hasScreen == b.hasScreen &&
           a.screen == b.screen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = fuzzsupport::Text(data, size);
    const replay::Decoded first = replay::Decode(bytes);
    if (first.unusable) {
        if (!first.records.empty()) {
            fuzzsupport::Finding("an unusable replay handed out records");
        }
        return 0;
    }
    if (first.problem.empty() == first.truncated) {
        if (first.truncated) {
            fuzzsupport::Finding("a replay read as cut short without saying where");
        }
    }
    replay::Encoder e;
    e.WriteHeader(first.header);
    for (const replay::Record& r : first.records) {
        e.Write(r);
    }
    const replay::Decoded second = replay::Decode(e.Take());
    if (!second.problem.empty() || second.records.size() != first.records.size() ||
        second.header.buildVersion != first.header.buildVersion ||
        second.header.storeHash != first.header.storeHash ||
        second.header.snapshot.ints != first.header.snapshot.ints ||
        second.header.snapshot.strings != first.header.snapshot.strings ||
        second.header.config != first.header.config ||
        second.header.hasGames != first.header.hasGames ||
        second.header.games != first.header.games) {
        fuzzsupport::Finding("a replay read from bytes does not read back the same after writing");
    }
    for (std::size_t i = 0; i < first.records.size(); ++i) {
        if (!Same(first.records[i], second.records[i])) {
            fuzzsupport::Finding("a record read from bytes does not read back the same");
        }
    }
    return 0;
}
