#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/AppShell.h"
#include "app/replay/ReplayFormat.h"
#include "platform/engine/Readings.h"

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

// A replay being played: the game in a shell of its own on the manual clock, in a fresh data
// folder that starts with the recorded stored values, fed the recorded inputs, readings and
// native answers frame by frame, and compared with the recorded state at every check and at the
// end. It stops at the first difference.
class Player {
  public:
    // Null, with the reason in `refusal`, for a file that cannot be played here.
    static std::unique_ptr<Player> Open(const std::string& bytes, AppOptions options,
                                        PlayResult& refusal);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Plays the recorded inputs up to the next frame and that frame; false once nothing more
    // plays (the end, the first difference, or the end of the file).
    bool StepFrame();
    // The recorded time of the next frame (0 when none is left).
    std::int64_t NextFrameMs() const;
    // The recorded frames' times added up: of those played so far, and of all of them.
    std::int64_t PlayedMs() const { return playedMs_; }
    std::int64_t TotalMs() const { return totalMs_; }
    std::int64_t frames() const { return frames_; }
    AppShell& shell() { return *shell_; }
    PlayResult Result() const;

  private:
    Player(Decoded d, AppOptions options);
    std::int64_t Answer(engine::Readings::Kind kind, std::int64_t live);
    // After a frame: what the recording says the game read or was answered then, it must have.
    void LeftOver(const std::string& when);
    void Compare(const Record& r, bool end);
    void Diverge(const std::string& what);

    Decoded d_;
    std::unique_ptr<AppShell> shell_;
    std::size_t at_ = 0;
    std::int64_t frames_ = 0;
    std::int64_t playedMs_ = 0;
    std::int64_t totalMs_ = 0;
    std::int64_t lastMatch_ = 0;
    int checks_ = 0;
    std::optional<std::size_t> lastInput_;
    std::int64_t lastInputFrame_ = 0;
    std::optional<std::int64_t> lastReading_[engine::Readings::kKinds];
    bool diverged_ = false;
    bool ended_ = false;
    std::string message_;
};

// Plays a replay file headless on the manual clock to its end, in a fresh data folder that
// starts with the recorded stored values, and compares the state it reaches with the recorded
// one at every check and at the end. Stops at the first difference.
PlayResult PlayHeadless(const std::string& file, AppOptions options);
// The bytes of a replay file; false, with the reason in `problem`, when it cannot be read or is
// larger than any replay.
bool ReadReplayFile(const std::string& file, std::string& bytes, std::string& problem);
// The same for bytes already read (tests, the fuzz target).
PlayResult PlayBytes(const std::string& bytes, AppOptions options);

}  // namespace replay
