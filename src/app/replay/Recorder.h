#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayFormat.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Readings.h"

class AppShell;

namespace replay {

// The frame loop's time in whole ms, taken once before each frame: the frame and everything in
// it see the same time, and the replay holds it exactly in a byte or two.
class FrameClock : public engine::Clock {
  public:
    explicit FrameClock(const engine::Clock& source) : source_(source) { Latch(); }
    // Takes the source's time now; returns the ms since the time taken before.
    std::int64_t Latch();
    std::int64_t NowMicroseconds() const override { return nowUs_; }

  private:
    const engine::Clock& source_;
    std::int64_t nowUs_ = 0;
};

// Records a session as it is played: the start, every input, the frames between them, what the
// game read of the world and the native side's answers, and now and then the state it reached.
// The bytes are handed to the writer thread once a second (and when the focus goes), so a crash
// loses at most that second.
class Recorder {
  public:
    // Records into `path`; the shell's store is open and the game not started yet. Null when
    // the file cannot be made (the game is played unrecorded).
    static std::unique_ptr<Recorder> Begin(AppShell& shell, const std::string& path,
                                           const Header& header);
    // A played session's recording in the state folder's replays, the oldest ones removed so
    // that this one is the last of kSessionsKept. Null when there is nowhere to keep it.
    static std::unique_ptr<Recorder> StartSession(AppShell& shell, const std::string& stateFolder);
    // Records into `path` with the header of the session about to start: the shell's options,
    // its store (opened here) and the seeds the generators were last given. The recorder takes
    // the shell's inputs from here on.
    static std::unique_ptr<Recorder> Start(AppShell& shell, const std::string& path);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // An input the window is handing to the game.
    void Input(const Record& input);
    // Before the frame runs, with the ms since the frame before.
    void Frame(std::int64_t ms);
    // After the frame ran, with the real time in ms (for the hand-overs).
    void AfterFrame(std::int64_t realMs);
    // Once the loop has ended: the state the session ended in; everything is written.
    void Finish();

    // Everything recorded so far (the file and what is not handed over yet), at most `limit`
    // bytes: empty when it is longer (the error-log upload).
    std::string Bytes(std::size_t limit);
    const std::string& path() const { return writer_->path(); }
    // Waits until what was handed over to the writer is on disk.
    void WaitForDisk() { writer_->Drain(); }
    std::size_t size() const { return written_ + encoder_.bytes().size(); }

    // Beyond this a session stops recording, and its file stays as it was.
    static constexpr std::size_t kMaxSessionBytes = 16u << 20;
    static constexpr int kFramesPerCheck = 120;
    // A store larger than this goes into the replay as its fingerprint alone.
    static constexpr std::size_t kMaxSnapshotBytes = 64u << 10;
    // A games service database larger than this is left out (a playback starts it fresh).
    static constexpr std::size_t kMaxGamesBytes = 64u << 10;
    // A configuration file larger than this is not kept (the replay then says none).
    static constexpr std::size_t kMaxConfigBytes = 64u << 10;

  private:
    Recorder(AppShell& shell, std::unique_ptr<ReplayWriter> writer);
    void Add(const Record& record);
    // `sync`: on the disk, not only in the system's hands.
    void HandOver(bool sync = false);

    AppShell& shell_;
    std::unique_ptr<ReplayWriter> writer_;
    Encoder encoder_;
    std::size_t written_ = 0;
    std::int64_t frames_ = 0;
    std::int64_t lastHandOverMs_ = -1;
    std::optional<std::int64_t> lastReading_[engine::Readings::kKinds];
    bool full_ = false;
    bool finished_ = false;
};

}  // namespace replay
