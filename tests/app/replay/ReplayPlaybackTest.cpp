// A session recorded by the real program plays back to the same state, and a playback stops at
// the first place the game does anything other than what was recorded, saying where.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/AppShell.h"
#include "app/replay/Player.h"
#include "app/replay/Recorder.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayFormat.h"
#include "platform/engine/Clock.h"
#include "platform/sdk/GamesService.h"
#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

using replay::PlayResult;
using replay::Record;
using replay::RecordType;

// Binary mode keeps the bytes as they were written. A file that can't be opened reads as an empty
// string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The guided boards' first pairs and a key: taps, tiles, frames, native answers and readings.
const std::string& Recorded() {
    // The script runs once, on first use, and later callers share the bytes. They are read before
    // the lambda's folder goes away.
    static const std::string bytes = [] {
        testsupport::TempDir dir("replay");
        const std::string file = dir.File("session.pelmora-replay");
        const auto run = testsupport::RunScriptLines(
            dir,
            {R"({"cmd":"seed","value":7,"generator":"both"})", R"({"cmd":"advance","ms":2000})",
             R"({"cmd":"tap","path":"MainWnd/LoginBtn"})", R"({"cmd":"advance","ms":2000})",
             R"({"cmd":"tap_tile","x":3,"y":6})", R"({"cmd":"tap_tile","x":5,"y":6})",
             R"({"cmd":"advance","ms":3500})", R"({"cmd":"key","key":"up"})",
             R"({"cmd":"advance","ms":1000})"},
            "--record '" + file + "'");
        // EXPECT rather than ASSERT, because an ASSERT needs a function that returns nothing.
        EXPECT_EQ(run.status, 0);
        return ReadFile(file);
    }();
    return bytes;
}

// Lets a test edit decoded fields and still hand over a well-formed file, so playback meets the
// edit itself and not a broken encoding. The header has to be written before the records.
std::string Reencode(const replay::Decoded& d) {
    replay::Encoder e;
    e.WriteHeader(d.header);
    for (const Record& r : d.records) {
        e.Write(r);
    }
    return e.Take();
}

PlayResult Play(const std::string& bytes) {
    return replay::PlayBytes(bytes, AppOptions{});
}

TEST(ReplayPlayback, ARecordedSessionEndsInTheRecordedState) {
    const replay::Decoded d = replay::Decode(Recorded());
    ASSERT_EQ(d.problem, "");
    // The back() below needs at least one record.
    ASSERT_FALSE(d.records.empty());
    EXPECT_EQ(d.header.sharedSeed, 5489u) << "the seed command came after the start";
    EXPECT_EQ(d.records.back().type, RecordType::End);
    const PlayResult r = Play(Recorded());
    EXPECT_EQ(r.outcome, PlayResult::Outcome::Same) << r.message;
    // The exit codes checked in these tests are 0 for the same state, 1 for a divergence, 2 for a
    // damaged or unreadable file and 3 for a refusal.
    EXPECT_EQ(r.ExitCode(), 0);
    // A playback that compared nothing could also end as Same, so the count shows that states were
    // compared along the way.
    EXPECT_GT(r.checks, 1);
    EXPECT_NE(r.message.find("ended in the recorded state"), std::string::npos) << r.message;
}

TEST(ReplayPlayback, TheFirstDifferenceStopsItAndSaysWhere) {
    const replay::Decoded original = replay::Decode(Recorded());
    struct Case {
        const char* what;
        // Returns whether it found its place to edit. The loop below asserts that, so an unchanged
        // recording can't stand in for a case.
        std::function<bool(replay::Decoded&)> change;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a tap lands elsewhere",
         [](replay::Decoded& d) {
             int touches = 0;
             for (Record& r : d.records) {
                 // The tiles' taps, after the Play button's.
                 if (r.type == RecordType::Touch && ++touches > 2) {
                     // Each touch from the third on moves by the same amount, so the level still
                     // opens and only the taps on the board miss.
                     r.x += 150;
                 }
             }
             return touches > 2;
         },
         "touch"},
        {"a recorded state that the game does not reach",
         [](replay::Decoded& d) {
             for (Record& r : d.records) {
                 if (r.type == RecordType::Check) {
                     // Flipping the lowest bit changes any value: 6 becomes 7 and 7 becomes 6.
                     // Only the first check is edited, so the message has to name that check's
                     // frame.
                     r.scene ^= 1;
                     return true;
                 }
             }
             return false;
         },
         "the screen's objects differ from the recording at frame 120"},
        {"a reading the game does not take",
         [](replay::Decoded& d) {
             Record extra;
             extra.type = RecordType::Reading;
             extra.kind = 0;
             extra.value = 1;
             // Needs at least 40 records. The new one takes index 40 and the rest move up by one;
             // the return value confirms that it comes right after a frame record.
             d.records.insert(d.records.begin() + 40, extra);
             return d.records[39].type == RecordType::Frame;
         },
         "that the game did not take"},
        {"a frame runs longer",
         [](replay::Decoded& d) {
             int frames = 0;
             for (Record& r : d.records) {
                 if (r.type == RecordType::Frame && ++frames == 100) {
                     // Only the 100th frame is lengthened, yet the message names frame 120: the
                     // difference comes out at a state check, not in the frame that caused it.
                     r.ms += 9;
                     return true;
                 }
             }
             return false;
         },
         "differ from the recording at frame 120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that edits don't add up.
        replay::Decoded d = original;
        ASSERT_TRUE(c.change(d));
        const PlayResult r = Play(Reencode(d));
        EXPECT_EQ(r.outcome, PlayResult::Outcome::Diverged) << r.message;
        EXPECT_EQ(r.ExitCode(), 1);
        EXPECT_NE(r.message.find("diverged in frame"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
    }
}

TEST(ReplayPlayback, AnotherVersionsReplayOrOneWithoutItsStoreIsRefused) {
    replay::Decoded other = replay::Decode(Recorded());
    // The records stay playable, so the refusal can come only from the header.
    other.header.buildVersion = "0.0.1";
    const PlayResult version = Play(Reencode(other));
    EXPECT_EQ(version.outcome, PlayResult::Outcome::Refused);
    EXPECT_EQ(version.ExitCode(), 3);
    EXPECT_NE(version.message.find("recorded by Pelmora 0.0.1"), std::string::npos)
        << version.message;
    // The refusal comes before the first frame is played.
    EXPECT_EQ(version.frames, 0);

    replay::Decoded hashOnly = replay::Decode(Recorded());
    // With the flag off, the header no longer offers a stored state to start from, and the same
    // records that played before are refused.
    hashOnly.header.hasSnapshot = false;
    const PlayResult store = Play(Reencode(hashOnly));
    EXPECT_EQ(store.outcome, PlayResult::Outcome::Refused);
    EXPECT_NE(store.message.find("fingerprint"), std::string::npos) << store.message;
}

TEST(ReplayPlayback, ACutFilePlaysToItsCutAndADamagedOneSaysWhere) {
    const std::string& whole = Recorded();
    // Half the bytes may end inside a record. What came before the cut still has to play as Same,
    // with the message telling that the recording was incomplete.
    const PlayResult cut = Play(whole.substr(0, whole.size() / 2));
    EXPECT_EQ(cut.outcome, PlayResult::Outcome::Same) << cut.message;
    EXPECT_NE(cut.message.find("cut short"), std::string::npos) << cut.message;
    EXPECT_GT(cut.frames, 0);

    const replay::Decoded d = replay::Decode(whole);
    // A byte that starts no record, in place of the first frame after the middle.
    replay::Encoder e;
    e.WriteHeader(d.header);
    // 0 stands for no place chosen yet, which works because records start after the header.
    std::size_t at = 0;
    for (std::size_t i = 0; i < d.records.size(); ++i) {
        // With 101 records the search starts at index 51, and the zero test keeps the first frame
        // found.
        if (at == 0 && i > d.records.size() / 2 && d.records[i].type == RecordType::Frame) {
            // Taken before the record is written, when the encoder's size is the offset of the
            // record's first byte.
            at = e.bytes().size();
        }
        e.Write(d.records[i]);
    }
    std::string damaged = e.Take();
    ASSERT_GT(at, 0u);
    damaged[at] = '\x01';
    const PlayResult bad = Play(damaged);
    EXPECT_EQ(bad.outcome, PlayResult::Outcome::Damaged) << bad.message;
    EXPECT_EQ(bad.ExitCode(), 2);
    // The offset has to match exactly: the start of the bad record, not the place where reading
    // gave up.
    EXPECT_NE(bad.message.find("damaged at byte " + std::to_string(at)), std::string::npos)
        << bad.message;

    // The length is given as 9, the eight letters and the byte after them. Unreadable shares its
    // exit code with Damaged, so the outcome is what tells them apart.
    for (const std::string& junk : {std::string(), std::string("PELMREPL\x01", 9)}) {
        const PlayResult none = Play(junk);
        EXPECT_EQ(none.outcome, PlayResult::Outcome::Unreadable) << none.message;
        EXPECT_EQ(none.ExitCode(), 2);
    }
}

// A session that never finishes (the program killed) keeps every second handed to the writer,
// and what it kept plays back.
TEST(ReplayPlayback, AnUnfinishedSessionKeepsWhatWasHandedOver) {
    testsupport::TempDir dir("replay-crash");
    const std::string file = dir.File("crash.pelmora-replay");
    {
        AppShell shell(AppOptions{}, nullptr);
        auto recorder = replay::Recorder::Start(shell, file);
        ASSERT_NE(recorder, nullptr);
        shell.Start();
        shell.Advance(2500, 16);
        // What the writer has been handed is on disk; the last half second is not.
        recorder->WaitForDisk();
        const replay::Decoded d = replay::Decode(ReadFile(file));
        EXPECT_EQ(d.problem, "");
        int frames = 0;
        for (const Record& r : d.records) {
            frames += r.type == RecordType::Frame ? 1 : 0;
        }
        // Two whole seconds at 16 ms are 125 frames. All 2500 ms would be 156, so a count from 125
        // to 155 shows that the last part is still held back.
        EXPECT_GE(frames, 2000 / 16);
        EXPECT_LT(frames, 2500 / 16);
        // Dropped without Finish, while the shell it was started on still exists. The playback
        // below still reports the file as cut short.
        recorder.reset();
    }
    const PlayResult r = replay::PlayHeadless(file, AppOptions{});
    EXPECT_EQ(r.outcome, PlayResult::Outcome::Same) << r.message;
    EXPECT_NE(r.message.find("cut short"), std::string::npos) << r.message;
}

// The games service's file (rivals made up by another run, the player's achievements) and the user
// it names the player after go into the replay, and a playback starts from them: its leaderboard
// and achievement screens show what the session's showed.
TEST(ReplayPlayback, TheGamesServiceStartsFromWhatTheSessionFound) {
    testsupport::TempDir dir("replay-games");
    const std::string file = dir.File("games.pelmora-replay");
    sdk::GamesService::Contents found;
    found.user = "someone";
    found.scores = {{"levels", "local:someone", "Someone", 12, false},
                    {"levels", "rival:0", "Zorbatron", 480, true}};
    found.achievements = {{"levels-10", 4, 40, false}};
    found.boards = {"levels"};
    // The contents are set before Open so that the service starts from them. Clearing them and
    // closing it afterwards leaves the shell below to find them through its data folder.
    sdk::GamesService::StartFrom(found);
    ASSERT_TRUE(sdk::GamesService::Open(dir.path()));
    sdk::GamesService::StartFrom(std::nullopt);
    sdk::GamesService::Close();
    {
        AppOptions options;
        options.dataDir = dir.path();
        AppShell shell(options, nullptr);
        auto recorder = replay::Recorder::Start(shell, file);
        ASSERT_NE(recorder, nullptr);
        shell.Start();
        shell.Advance(500, 16);
        Record quit;
        quit.type = RecordType::Quit;
        shell.Input(quit);
        // Finish ends the recording before the file is read back.
        recorder->Finish();
    }
    const replay::Decoded d = replay::Decode(ReadFile(file));
    ASSERT_TRUE(d.header.hasGames);
    EXPECT_EQ(d.header.games.scores, found.scores);
    EXPECT_EQ(d.header.games.achievements, found.achievements);
    // The live user's name is expected here, not the "someone" set above, so the test doesn't
    // depend on who runs it.
    EXPECT_EQ(d.header.games.user, sdk::GamesService::UserName());
    {
        PlayResult refusal;
        auto player = replay::Player::Open(ReadFile(file), AppOptions{}, refusal);
        ASSERT_NE(player, nullptr) << refusal.message;
        // Read while the player is alive; once it is destroyed at the end of this block, the live
        // user is back.
        EXPECT_EQ(sdk::GamesService::Read(), d.header.games);
        // Steps until no frame is left, since the result is wanted for the whole playback.
        while (player->StepFrame()) {
        }
        EXPECT_EQ(player->Result().outcome, PlayResult::Outcome::Same) << player->Result().message;
    }
    EXPECT_EQ(sdk::GamesService::UserName(), d.header.games.user) << "the live user again";
}

// The desktop's frames see whole ms, once per frame, so the replay holds their times exactly.
TEST(ReplayFrameClock, LatchesWholeMsAndCountsFromTheLastLatch) {
    engine::ManualClock source(5'000'700);
    replay::FrameClock clock(source);
    EXPECT_EQ(clock.NowMicroseconds(), 5'000'000);
    source.AdvanceMicroseconds(16'600);
    EXPECT_EQ(clock.NowMicroseconds(), 5'000'000) << "the time holds until the next frame";
    // The source is at 5,017,300 µs, so the latch goes from 5000 to 5017 ms and returns 17,
    // although 16.6 ms passed.
    EXPECT_EQ(clock.Latch(), 17);
    EXPECT_EQ(clock.NowMicroseconds(), 5'017'000);
    source.AdvanceMicroseconds(200);
    // 5,017,500 µs is still 5017 whole ms. The fraction isn't lost: it stays in the source and
    // counts towards later latches.
    EXPECT_EQ(clock.Latch(), 0);
    source.AdvanceMicroseconds(16'000);
    // 5,033,500 µs gives 5033, and 5033 less 5017 is 16.
    EXPECT_EQ(clock.Latch(), 16);
}

TEST(ReplayFolder, KeepsTheNewestAndOnlyTouchesReplays) {
    testsupport::TempDir dir("replays");
    for (int i = 0; i < 25; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "session-20270101-0000%02d.000.pelmora-replay", i);
        std::ofstream(dir.File(name)) << "x";
    }
    std::ofstream(dir.File("notes.txt")) << "mine";
    // Returns how many it removed: 25 less 20 is 5, numbers 00 to 04, which leaves 05 at the front
    // of the list.
    EXPECT_EQ(replay::KeepNewest(dir.path(), 20), 5);
    const std::vector<std::string> left = replay::ListReplays(dir.path());
    ASSERT_EQ(left.size(), 20u);
    EXPECT_NE(left.front().find("000005.000"), std::string::npos) << left.front();
    EXPECT_TRUE(std::filesystem::exists(dir.File("notes.txt")));
    EXPECT_EQ(replay::KeepNewest(dir.path(), 20), 0);

    // A new session makes room for itself: the folder holds 20 with it.
    const std::string& state = dir.path();
    std::filesystem::create_directories(dir.File(replay::kFolderName));
    // The listed entries are used as paths to move from, and only the file name is kept for the
    // target.
    for (const std::string& f : left) {
        std::filesystem::rename(f, std::filesystem::path(dir.File(replay::kFolderName)) /
                                       std::filesystem::path(f).filename());
    }
    {
        AppShell shell(AppOptions{}, nullptr);
        auto recorder = replay::Recorder::StartSession(shell, state);
        ASSERT_NE(recorder, nullptr);
        const std::vector<std::string> now = replay::ListReplays(dir.File(replay::kFolderName));
        ASSERT_EQ(now.size(), static_cast<std::size_t>(replay::kSessionsKept));
        EXPECT_EQ(now.back(), recorder->path());
        // The 20 moved files and the new session make 21, so the oldest, 05, goes and 06 is first.
        EXPECT_NE(now.front().find("000006.000"), std::string::npos) << now.front();
    }
}

}  // namespace
