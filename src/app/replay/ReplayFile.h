#pragma once

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Where the recorded sessions live and how their bytes reach the disk.
namespace replay {

inline constexpr const char* kFolderName = "replays";
inline constexpr const char* kExtension = ".pelmora-replay";
inline constexpr int kSessionsKept = 20;

// The replays of a folder, oldest first (their names start with the time they began).
std::vector<std::string> ListReplays(const std::string& folder);
// Removes the oldest replays of the folder until `keep` remain; returns how many went.
int KeepNewest(const std::string& folder, int keep);
// A new name in the folder for a session starting now.
std::string NewReplayPath(const std::string& folder);

// Appends to a replay file on a thread of its own, so the frames never wait on the disk. Each
// Append hands a chunk over; the writer writes and flushes it, so a crash of the game loses only
// what has not been handed over yet. A chunk handed over with `sync` is also synced to the disk
// (the player leaving, the end): a second-by-second sync would wake the disk every second of an
// idle screen. The main thread touches the hand-over under the
// mutex alone.
class ReplayWriter {
  public:
    // Null, with the reason logged, when the file cannot be made.
    static std::unique_ptr<ReplayWriter> Create(const std::string& path);
    // Writes what was handed over, then stops.
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    void Append(std::string chunk, bool sync = false);
    // Blocks until every chunk handed over is on disk.
    void Drain();
    const std::string& path() const { return path_; }
    // Whether a write failed (the text once, for the main thread's log).
    std::string TakeFailure();

  private:
    ReplayWriter() = default;
    void Run();

    std::string path_;
    std::FILE* file_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::string pending_;
    bool threaded_ = false;
    bool syncPending_ = false;
    bool busy_ = false;
    bool stop_ = false;
    std::string failure_;
    std::thread thread_;
};

}  // namespace replay
