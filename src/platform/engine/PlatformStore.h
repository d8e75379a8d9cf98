#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/KeyValueStore.h"
#include "platform/engine/StoreWriter.h"

namespace engine {

// The one key-value store of the process, opened from the persistent data folder at start-up.
// Until it is opened (and in tests) it is an in-memory store, so reads and writes always have
// somewhere to go.
//
// A store file that is intact but cannot be written (a read-only folder, a full disk, another
// copy of the game holding it) is never replaced by a fresh one: it is opened for reading, so the
// player's progress shows, and SaveProblem says why nothing can be saved until a later
// TryToWrite succeeds. Where no file can be read at all (a folder stands in its place, the data
// folder cannot be made) the run goes on in memory with the same report.
class PlatformStore {
  public:
    using WriteProblem = KeyValueStore::WriteProblem;
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens dataDir/prefs.sqlite (creating the folder if needed). False when it cannot be
    // written (an error is logged): the store is then the file opened for reading, or memory.
    static bool Open(const std::string& dataDir);
    static bool OpenFile(const std::string& path);
    static void OpenInMemory();
    // Closes the file (the write-ahead journal is folded into it) and falls back to memory.
    static void Close();

    static KeyValueStore& Get();
    static bool IsPersistent() { return !Get().path().empty(); }

    // Why this run's changes cannot reach the data folder; None while they can (also for a
    // store that is in memory on purpose).
    static WriteProblem SaveProblem();
    // The store takes writes that last: it is not a stand-in for a file that could not be
    // opened for writing.
    static bool CanSave();
    // When the file could not be opened for writing, tries again (quietly) and, if it now can
    // be, puts the writable store in place. True when the store can save.
    static bool TryToWrite();

    // Writes go through the writer (see StoreWriter): on a file it commits them on its own
    // thread, so the main thread never waits on the disk. Submit hands a batch over and returns
    // its ticket; Settled says without waiting whether the ticket's batch is on disk or its
    // attempt failed; WaitFor blocks until then (quitting, losing the focus) and logs a failure.
    static std::uint64_t Submit(KeyValueStore::Batch batch);
    static bool Settled(std::uint64_t ticket);
    static bool WaitFor(std::uint64_t ticket);
    // Logs, on the main thread, what the writer could not write since the last call.
    static void ReportFailures();
    static StoreWriter& Writer();

    // Applied to the store and to the writer's connection (tests stand in a full disk or
    // another holder of the lock with them).
    static void LimitPages(int pages);
    static void SetBusyTimeoutMs(int ms);

    // Direct access without any cache, for the few keys that bypass the cached store. A write
    // goes through the writer and waits for the disk (a one-time mark, not a frame's work), so a
    // read right after it sees it.
    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Get().GetInt(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Get().GetString(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key) { return Get().HasInt(key) || Get().HasString(key); }

  private:
    static std::unique_ptr<KeyValueStore>& Slot();
    // The writer of the store in Slot; always emptied before the store it writes is replaced.
    static std::unique_ptr<StoreWriter>& WriterSlot();
    // Puts a store in place, with a writer thread of its own for a writable file.
    static void Install(std::unique_ptr<KeyValueStore> store);
    // The file a stand-in store is standing in for, and why (None when there is none).
    struct Fallback {
        std::string path;
        WriteProblem problem = WriteProblem::None;
    };
    static Fallback& Standing();
};

}  // namespace engine
