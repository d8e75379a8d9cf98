#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/engine/KeyValueStore.h"

namespace engine {

// Takes the store's writes off the main thread. Each Submit hands over a batch and returns its
// ticket, a number that grows with every batch; the batch is written (merged with any not yet
// written, newer values winning) as one transaction on the writer's own connection, and the
// ticket is durable once that transaction has committed. A batch that fails stays pending and
// goes with the next Submit, so nothing handed over is lost while the process lives.
//
// This is the one thread besides the main one. The main thread only ever touches the hand-over
// state under the mutex; the writer's connection is used by the writer thread alone. Failures are
// not logged here (the log belongs to the main thread): TakeFailure hands their text over.
//
// Without a file (an in-memory store) there is no thread: Submit writes on the caller's store at
// once, as there is no disk to wait for.
class StoreWriter {
  public:
    // A writer with its own connection to the store file at path (already opened and checked by
    // the main connection). Null when that connection cannot be made.
    static std::unique_ptr<StoreWriter> OnFile(const std::string& path);
    // A writer that writes on the given store on the calling thread.
    static std::unique_ptr<StoreWriter> Inline(KeyValueStore& store);

    // Writes whatever is still pending (for as long as the disk takes), then stops.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Hands a batch over without waiting; its ticket. An empty batch asks for another attempt
    // at what is pending and returns the latest ticket.
    std::uint64_t Submit(KeyValueStore::Batch batch);
    // The latest ticket whose batch is on disk.
    std::uint64_t durable() const { return durable_.load(std::memory_order_acquire); }
    // Whether the ticket's batch is on disk, or its last attempt failed (nothing is waiting then).
    bool Settled(std::uint64_t ticket) const;
    // Blocks until the ticket's batch is on disk or its attempt has failed; true when on disk.
    bool Wait(std::uint64_t ticket);

    // Why the last attempt failed (None once one went through).
    KeyValueStore::WriteProblem problem() const;
    // The text of a failure not yet reported, once.
    std::string TakeFailure();

    // Passed on to the writer's connection before its next transaction.
    void LimitPages(int pages);
    void SetBusyTimeoutMs(int ms);

    // Time the writer spent in its transactions (the disk's share of it), for the benchmarks.
    struct Timings {
        std::uint64_t transactions = 0;
        std::uint64_t totalNs = 0;
        std::uint64_t longestNs = 0;
    };
    Timings timings() const;

  private:
    StoreWriter() = default;
    void Run();
    // Writes what is pending as one transaction; the caller holds the lock, which is let go
    // while the disk works.
    void WriteOnce(std::unique_lock<std::mutex>& lock);
    bool SettledLocked(std::uint64_t ticket) const;
    static void Merge(KeyValueStore::Batch& into, KeyValueStore::Batch&& from);

    std::unique_ptr<KeyValueStore> own_;
    KeyValueStore* store_ = nullptr;
    bool threaded_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    KeyValueStore::Batch pending_;
    std::uint64_t submitted_ = 0;
    // The newest ticket whose batch went with the last failed attempt; 0 after a success.
    std::uint64_t failedUpTo_ = 0;
    bool retry_ = false;
    bool busy_ = false;
    bool stop_ = false;
    KeyValueStore::WriteProblem problem_ = KeyValueStore::WriteProblem::None;
    std::string failure_;
    int pageLimit_ = 0;
    int busyMs_ = -1;
    Timings timings_;
    std::atomic<std::uint64_t> durable_{0};
    std::thread thread_;
};

}  // namespace engine
