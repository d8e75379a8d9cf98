#pragma once

#include <cstdint>
#include <string>

#include "app/AppShell.h"

namespace replay {

// What a playback came to.
struct PlayResult {
    enum class Outcome {
        Same,        // ended in the recorded state (or, for a cut-short file, matched to its end)
        Diverged,    // a state or a request of the game differs from the recording
        Refused,     // another version's replay, or one without the stored values it began from
        Unreadable,  // not a replay, or damaged before anything could play
        Damaged,     // played up to a damaged record, the same until there
    };
    Outcome outcome = Outcome::Unreadable;
    // One or two sentences for a person: what matched, or where and how it differed.
    std::string message;
    std::int64_t frames = 0;
    int checks = 0;
    // The exit status of `pelmora --replay FILE --headless`.
    int ExitCode() const;
};

// Plays a replay file headless on the manual clock to its end, in a fresh data folder that
// starts with the recorded stored values, and compares the state it reaches with the recorded
// one at every check and at the end. Stops at the first difference.
PlayResult PlayHeadless(const std::string& file, AppOptions options);
// The same for bytes already read (tests, the fuzz target).
PlayResult PlayBytes(const std::string& bytes, AppOptions options);

}  // namespace replay
