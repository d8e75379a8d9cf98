/*
 * Plays a recorded session through a fresh AppShell and reports whether the game did the same
 * things again. Open decodes the bytes, turns down what cannot be played, restores the state the
 * session began from and hooks the game's readings and native answers to the recording before it
 * starts the shell. StepFrame and those hooks then share one cursor, at_, so the game has to ask
 * for things in the recorded order. The first mismatch sets diverged_, which is never cleared, and
 * Result turns the final state into an outcome and a sentence.
 */
#include "app/replay/Player.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/ProcessState.h"
#include "app/replay/ReplayFormat.h"
#include "app/replay/SessionInput.h"
#include "app/replay/SessionState.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Readings.h"
#include "platform/sdk/GamesService.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/NavKey.h"

namespace replay {

namespace {

const char* ReadingName(int kind) {
    // The kind comes from a record as a plain int, so a value outside the three cases falls
    // through to the neutral word after the switch.
    switch (static_cast<engine::Readings::Kind>(kind)) {
        case engine::Readings::Kind::WallClockMs:
            return "the wall clock";
        case engine::Readings::Kind::LocalDay:
            return "the calendar day";
        case engine::Readings::Kind::Reachability:
            return "the network";
    }
    return "something";
}

// The phrases are built into the middle of Diverge's sentences, so they carry no capital and no
// full stop.
std::string Describe(const Record& r) {
    // The cast drops the fraction: 103.9 reads as 103. The text is for people; no comparison uses
    // it.
    auto number = [](float v) { return std::to_string(static_cast<int>(v)); };
    switch (r.type) {
        case RecordType::Frame:
            return "a frame of " + std::to_string(r.ms) + " ms";
        case RecordType::Touch: {
            static const char* const kPhases[] = {"begins", "moves", "ends"};
            return "touch " + std::to_string(r.id) + " " + kPhases[static_cast<int>(r.phase)] +
                   " at (" + number(r.x) + ", " + number(r.y) + ")";
        }
        case RecordType::Nav:
            return std::string("the key \"") + ui::NavKeyName(static_cast<ui::NavKey>(r.key)) +
                   "\"";
        case RecordType::Focus:
            return r.on ? "the focus coming back" : "the focus leaving";
        case RecordType::Pause:
            return r.on ? "the window minimised" : "the window restored";
        case RecordType::Native:
            return "the native answer " + r.object + "." + r.method;
        case RecordType::Reading:
            return std::string("a reading of ") + ReadingName(r.kind);
        case RecordType::Check:
            return "a check of the state";
        case RecordType::Quit:
            return "the window closing";
        case RecordType::End:
            return "the end of the session";
        case RecordType::Seed:
            return "a new seed";
    }
    return "a record";
}

// These are the records StepFrame pushes into the shell. Readings and native answers are left out
// because the game pulls them through the hooks, and frames, checks and the end are handled by
// StepFrame itself.
bool IsInput(RecordType t) {
    return t == RecordType::Touch || t == RecordType::Nav || t == RecordType::Focus ||
           t == RecordType::Pause || t == RecordType::Quit || t == RecordType::Seed;
}

PlayResult Refuse(PlayResult::Outcome outcome, std::string message) {
    PlayResult res;
    res.outcome = outcome;
    res.message = std::move(message);
    return res;
}

}  // namespace

int PlayResult::ExitCode() const {
    switch (outcome) {
        case Outcome::Same:
            return 0;
        case Outcome::Diverged:
            return 1;
        case Outcome::Refused:
            return 3;
        case Outcome::Unreadable:
        case Outcome::Damaged:
            return 2;
    }
    // Reached only by a value outside the enum, which must not read as success.
    return 2;
}

bool ReadReplayFile(const std::string& file, std::string& bytes, std::string& problem) {
    std::error_code ec;
    // On Linux a folder can be opened like a file and only the read fails, so without this test it
    // would pass for an empty file.
    if (std::filesystem::is_directory(file, ec)) {
        problem = file + " is a folder, not a replay";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot read " + file;
        return false;
    }
    bytes.clear();
    char buffer[65536];
    // The last block is usually short, which makes read() fail although bytes arrived. A file of
    // 70000 bytes gives 65536, then a failed read with gcount() 4464 that still has to be
    // appended, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Tested inside the loop so that a huge file is given up at most one buffer past the
        // limit, not after it has filled the memory.
        if (bytes.size() > kMaxFileBytes) {
            problem = file + " is larger than a replay can be";
            return false;
        }
    }
    return true;
}

PlayResult PlayHeadless(const std::string& file, AppOptions options) {
    std::string bytes;
    std::string problem;
    if (!ReadReplayFile(file, bytes, problem)) {
        return Refuse(PlayResult::Outcome::Unreadable, problem);
    }
    return PlayBytes(bytes, std::move(options));
}

std::unique_ptr<Player> Player::Open(const std::string& bytes, AppOptions options,
                                     PlayResult& refusal) {
    Decoded d = Decode(bytes);
    // Only an unusable file stops here. One with a problem further on is still played, and Result
    // reports the damage afterwards.
    if (d.unusable) {
        refusal = Refuse(PlayResult::Outcome::Unreadable,
                         "not a replay this build can read: " + d.problem);
        return nullptr;
    }
    if (d.header.buildVersion != engine::Application::version()) {
        refusal = Refuse(PlayResult::Outcome::Refused,
                         "this replay was recorded by Pelmora " + d.header.buildVersion +
                             " and would not play the same in Pelmora " +
                             engine::Application::version() + "; play it with that version");
        return nullptr;
    }
    if (!d.header.hasSnapshot) {
        refusal = Refuse(PlayResult::Outcome::Refused,
                         "this replay holds only a fingerprint of the stored values it began "
                         "from, not the values: it cannot be played without them");
        return nullptr;
    }
    ResetProcessState();
    // The caller's folders are dropped so that playback does not run on the user's own data, and
    // the recorded configuration replaces the one passed in.
    options.dataDir.clear();
    options.configDir.clear();
    options.config = d.header.config;
    std::unique_ptr<Player> player(new Player(std::move(d), std::move(options)));
    AppShell& shell = *player->shell_;
    // d was moved into the player, so from here on the header has to be read from the player's
    // copy.
    const Header& h = player->d_.header;
    shell.OpenStore();
    // Reading the store back and hashing it catches values that were written but came out
    // different, as well as a failed write.
    if (!engine::PlatformStore::Get().Write(h.snapshot) ||
        HashStore(engine::PlatformStore::Get().ReadAll()) != h.storeHash) {
        refusal = Refuse(PlayResult::Outcome::Unreadable,
                         "the stored values of the replay do not make the store it began from");
        return nullptr;
    }
    // This has to be in place before Start. configDir was emptied above, so the data folder is
    // where the file belongs, whichever folder Recorder::Start took it from.
    if (!h.userConfig.empty() && !shell.dataDir().empty()) {
        std::ofstream(std::filesystem::path(shell.dataDir()) / "config.json", std::ios::binary)
            << h.userConfig;
    }
    // Without its rows (an older replay, or a large database) the service starts from the fresh
    // data folder's empty file.
    sdk::GamesService::StartFrom(h.hasGames ? std::optional(h.games) : std::nullopt);
    engine::Application::systemLanguageOverride(h.language);
    // Seeded after the shell and the store are set up, so numbers drawn by those steps cannot
    // shift the sequence the game sees.
    engine::Random::Shared().Seed(h.sharedSeed);
    engine::Random::Cosmetic().Seed(h.cosmeticSeed);
    // The hooks keep this raw pointer. It stays valid because a Player lives on the heap, cannot
    // be copied, and takes the hooks away in its destructor.
    Player* raw = player.get();
    engine::Readings::SetSource(
        [raw](engine::Readings::Kind kind, std::int64_t live) { return raw->Answer(kind, live); });
    // Live answers are thrown away and replaced by the run of Native records at the cursor. With
    // Native, Native, Frame waiting, one call hands over both answers and leaves at_ on the Frame.
    shell.SetAnswerRoute([raw](std::vector<engine::MessageQueue::Message>& answers) {
        answers.clear();
        while (raw->at_ < raw->d_.records.size() &&
               raw->d_.records[raw->at_].type == RecordType::Native) {
            const Record& r = raw->d_.records[raw->at_++];
            answers.push_back({r.object, r.method, r.argument});
        }
    });
    shell.Start();
    player->LeftOver("the start");
    return player;
}

Player::Player(Decoded d, AppOptions options)
    : d_(std::move(d)), shell_(std::make_unique<AppShell>(std::move(options), nullptr)) {
    // The parameter d is already moved from, so the sum has to go over d_.
    for (const Record& r : d_.records) {
        if (r.type == RecordType::Frame) {
            totalMs_ += r.ms;
        }
    }
}

// The hooks point into this object, so they go while the members are still whole; shell_ is
// destroyed only after this body.
Player::~Player() {
    sdk::GamesService::StartFrom(std::nullopt);
    engine::Readings::SetSource({});
    shell_->SetAnswerRoute({});
}

// With Touch, Frame 16, Check, Touch, Frame 17 recorded, the first call feeds the touch and plays
// the 16 ms frame. The second compares the check, feeds the other touch and plays 17 ms, so a
// check is judged one call after its frame.
bool Player::StepFrame() {
    while (!diverged_ && at_ < d_.records.size()) {
        // The cursor moves on before the record acts, because readings and answers taken during
        // Tick must find the records that follow the Frame.
        const Record& r = d_.records[at_++];
        if (IsInput(r.type)) {
            shell_->Input(r);
            lastInput_ = at_ - 1;
            // Holds the frames finished so far. An input after 5 frames belongs to the sixth,
            // hence the + 1 in Diverge.
            lastInputFrame_ = frames_;
        } else if (r.type == RecordType::Frame) {
            ++frames_;
            playedMs_ += r.ms;
            // The clock has to move before Tick, or the frame would run with the time of the one
            // before.
            shell_->manualClock()->AdvanceMs(r.ms);
            shell_->loop().Tick();
            LeftOver("frame " + std::to_string(frames_));
            return !diverged_;
        } else if (r.type == RecordType::Check) {
            Compare(r, false);
            // Compare may have just diverged, and then the last good frame must stay as it was.
            lastMatch_ = diverged_ ? lastMatch_ : frames_;
        } else if (r.type == RecordType::End) {
            shell_->loop().Quit();
            Compare(r, true);
            ended_ = true;
        } else {
            // What remains are Reading and Native records that the game did not take through the
            // hooks.
            Diverge(Describe(r) + " stands in the recording where the game took none");
        }
    }
    return false;
}

// Looks ahead without moving at_, passing over inputs and checks that come before the frame.
std::int64_t Player::NextFrameMs() const {
    for (std::size_t i = at_; i < d_.records.size(); ++i) {
        if (d_.records[i].type == RecordType::Frame) {
            return d_.records[i].ms;
        }
    }
    return 0;
}

// The recorder writes a reading only when its value changes. With day 5, Frame, Frame, day 6
// recorded, the first call takes 5, calls during the first frame repeat 5, and the call that finds
// day 6 at the cursor takes it. A kind with no value yet and no record at the cursor is a
// divergence.
std::int64_t Player::Answer(engine::Readings::Kind kind, std::int64_t live) {
    if (diverged_) {
        // After a divergence the current frame still runs to its end, so the game gets real values
        // and the cursor stays put.
        return live;
    }
    std::optional<std::int64_t>& last = lastReading_[static_cast<int>(kind)];
    if (at_ < d_.records.size() && d_.records[at_].type == RecordType::Reading &&
        d_.records[at_].kind == static_cast<int>(kind)) {
        last = d_.records[at_++].value;
    }
    if (last) {
        return *last;
    }
    Diverge(std::string("the game read ") + ReadingName(static_cast<int>(kind)) +
            " where the recording has " +
            (at_ < d_.records.size() ? Describe(d_.records[at_]) : "nothing more"));
    return live;
}

void Player::LeftOver(const std::string& when) {
    if (diverged_ || at_ >= d_.records.size()) {
        return;
    }
    const Record& r = d_.records[at_];
    // Other types may wait at the cursor, since the next StepFrame takes them.
    if (r.type == RecordType::Reading || r.type == RecordType::Native) {
        Diverge("in " + when + " the recording has " + Describe(r) + " that the game did not take");
    }
}

// Only the first difference found is named, the stored values before the scene. Pixels are
// compared only at the end, and only if the recording holds a screen hash.
void Player::Compare(const Record& r, bool end) {
    ++checks_;
    std::string what;
    if (PrefsHash() != r.prefs) {
        what = "the stored values";
    } else if (SceneHash(shell_->root()) != r.scene) {
        what = "the screen's objects";
    } else if (end && r.hasScreen && ScreenHash(shell_->root()) != r.screen) {
        what = "the screen's pixels";
    }
    if (!what.empty()) {
        Diverge(what + (end ? " at the end differ from the recording"
                            : " differ from the recording at frame " + std::to_string(frames_)));
    }
}

void Player::Diverge(const std::string& what) {
    // Later differences often follow from the first, so only the first is kept.
    if (diverged_) {
        return;
    }
    diverged_ = true;
    message_ = "diverged in frame " + std::to_string(frames_) + " (game time " +
               std::to_string(static_cast<long long>(shell_->loop().timeMs())) + " ms): " + what +
               "; ";
    // An optional, not 0, marks the absence of an input, since record 0 can itself be one.
    if (lastInput_) {
        message_ += "the last input before it was #" + std::to_string(*lastInput_) + ", " +
                    Describe(d_.records[*lastInput_]) + " before frame " +
                    std::to_string(lastInputFrame_ + 1);
    } else {
        message_ += "no input had come yet";
    }
    message_ += lastMatch_ > 0 ? "; the state last matched at frame " + std::to_string(lastMatch_)
                               : "; no check had matched yet";
}

// The order of the tests matters: a divergence outranks damage in the file, and a truncated file
// passes on to the cut-short case. A whole session of 240 frames ends with 3 checks: those at
// frames 120 and 240 and the one at the end.
PlayResult Player::Result() const {
    PlayResult res;
    res.frames = frames_;
    res.checks = checks_;
    const std::string played =
        std::to_string(frames_) + " frames, " + std::to_string(checks_) + " checks";
    if (diverged_) {
        res.outcome = PlayResult::Outcome::Diverged;
        res.message = message_ + " (" + played + ")";
    } else if (!d_.problem.empty() && !d_.truncated) {
        res.outcome = PlayResult::Outcome::Damaged;
        res.message = "the same for " + played + ", then the file is damaged at byte " +
                      std::to_string(d_.problemOffset) + ": " + d_.problem;
    } else if (!ended_) {
        res.outcome = PlayResult::Outcome::Same;
        res.message = "the same for " + played +
                      "; the recording stops there without its final state (the session was "
                      "cut short)";
    } else {
        res.outcome = PlayResult::Outcome::Same;
        res.message = "ended in the recorded state (" + played + ")";
    }
    return res;
}

PlayResult PlayBytes(const std::string& bytes, AppOptions options) {
    PlayResult refusal;
    std::unique_ptr<Player> player = Player::Open(bytes, std::move(options), refusal);
    if (!player) {
        return refusal;
    }
    while (player->StepFrame()) {
    }
    return player->Result();
}

}  // namespace replay
