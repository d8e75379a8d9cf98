/*
 * Gathers batches of key-value changes into one pending batch and writes it to a store, on a
 * thread of its own or on the caller's. Submit merges a batch and returns a ticket, the running
 * count of non-empty batches; WriteOnce takes all that is pending and, on success, publishes the
 * highest ticket covered as durable. After a failure the batch returns to pending until a Submit
 * or the destructor asks for another attempt. The mutex is released during a threaded write, so
 * callers can go on submitting.
 */
#include "platform/engine/StoreWriter.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

namespace engine {

std::unique_ptr<StoreWriter> StoreWriter::OnFile(const std::string& path) {
    KeyValueStore::WriteProblem problem = KeyValueStore::WriteProblem::None;
    auto store = KeyValueStore::Reopen(path, problem);
    if (!store) {
        return nullptr;
    }
    std::unique_ptr<StoreWriter> writer(new StoreWriter());
    writer->own_ = std::move(store);
    writer->store_ = writer->own_.get();
    // Set before the thread starts, because WriteOnce reads threaded_ and store_ without holding
    // the mutex.
    writer->threaded_ = true;
    writer->store_->CaptureFailures(true);
    try {
        writer->thread_ = std::thread([w = writer.get()] { w->Run(); });
    } catch (const std::system_error&) {
        // A platform without threads writes on the caller's thread instead.
        writer->threaded_ = false;
        // With threaded_ false the destructor skips the join, which would throw for a thread that
        // never started.
        return nullptr;
    }
    return writer;
}

std::unique_ptr<StoreWriter> StoreWriter::Inline(KeyValueStore& store) {
    std::unique_ptr<StoreWriter> writer(new StoreWriter());
    writer->store_ = &store;
    return writer;
}

StoreWriter::~StoreWriter() {
    if (!threaded_) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        // Gives a batch that failed earlier one last attempt. WriteOnce clears the flag, so Run
        // returns even if that attempt fails too.
        retry_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// Keeps one entry per key, the later value winning: a=1, b=2 merged with a=3, c=4 gives a=3, b=2,
// c=4.
void StoreWriter::Merge(KeyValueStore::Batch& into, KeyValueStore::Batch&& from) {
    const auto mergeList = [](auto& list, auto&& more) {
        for (auto& entry : more) {
            auto it = std::find_if(list.begin(), list.end(),
                                   [&entry](const auto& e) { return e.first == entry.first; });
            if (it != list.end()) {
                it->second = std::move(entry.second);
            } else {
                list.push_back(std::move(entry));
            }
        }
    };
    mergeList(into.ints, std::move(from.ints));
    mergeList(into.strings, std::move(from.strings));
}

std::uint64_t StoreWriter::Submit(KeyValueStore::Batch batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!batch.empty()) {
        Merge(pending_, std::move(batch));
        ++submitted_;
    }
    // An empty batch gets the latest ticket, not a new one, and still triggers another attempt
    // when a failed batch is pending.
    const std::uint64_t ticket = submitted_;
    if (pending_.empty()) {
        return ticket;
    }
    retry_ = true;
    if (threaded_) {
        lock.unlock();
        wake_.notify_one();
    } else {
        WriteOnce(lock);
    }
    return ticket;
}

// The caller holds mutex_. Settled covers failure as well as success: with failedUpTo_ at 5 and no
// attempt running or requested, ticket 4 is settled, but a submitted ticket 6 is not.
bool StoreWriter::SettledLocked(std::uint64_t ticket) const {
    // A ticket beyond this writer's own was handed to a writer before it, which finished it.
    return durable() >= ticket || ticket > submitted_ ||
           (failedUpTo_ >= ticket && !busy_ && !retry_);
}

bool StoreWriter::Settled(std::uint64_t ticket) const {
    if (durable() >= ticket) {
        return true;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    return SettledLocked(ticket);
}

bool StoreWriter::Wait(std::uint64_t ticket) {
    std::unique_lock<std::mutex> lock(mutex_);
    settled_.wait(lock, [this, ticket] { return SettledLocked(ticket); });
    // False means the attempt failed; the values are still pending and go out with the next
    // attempt.
    return durable() >= ticket || ticket > submitted_;
}

KeyValueStore::WriteProblem StoreWriter::problem() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return problem_;
}

std::string StoreWriter::TakeFailure() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(failure_, {});
}

void StoreWriter::LimitPages(int pages) {
    if (!threaded_) {
        store_->LimitPages(pages);
        return;
    }
    // The thread may be using the store now, so the limit is only noted here and WriteOnce applies
    // it before the next write.
    const std::lock_guard<std::mutex> lock(mutex_);
    pageLimit_ = pages;
}

void StoreWriter::SetBusyTimeoutMs(int ms) {
    if (!threaded_) {
        store_->SetBusyTimeoutMs(ms);
        return;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    busyMs_ = ms;
}

StoreWriter::Timings StoreWriter::timings() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return timings_;
}

void StoreWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // A failed batch stays pending with retry_ false, so the thread sleeps instead of
        // repeating the write in a loop.
        wake_.wait(lock, [this] { return stop_ || (retry_ && !pending_.empty()); });
        if (!pending_.empty()) {
            WriteOnce(lock);
        }
        if (stop_ && (pending_.empty() || !retry_)) {
            return;
        }
    }
}

void StoreWriter::WriteOnce(std::unique_lock<std::mutex>& lock) {
    // The batch and its highest ticket are taken under one lock, so they match; a Submit during
    // the write fills a fresh pending_ and gets a ticket above upTo.
    KeyValueStore::Batch batch = std::exchange(pending_, {});
    const std::uint64_t upTo = submitted_;
    const int pageLimit = std::exchange(pageLimit_, 0);
    const int busyMs = std::exchange(busyMs_, -1);
    retry_ = false;
    busy_ = true;
    if (threaded_) {
        lock.unlock();
    }
    if (pageLimit > 0) {
        store_->LimitPages(pageLimit);
    }
    if (busyMs >= 0) {
        store_->SetBusyTimeoutMs(busyMs);
    }
    const auto start = std::chrono::steady_clock::now();
    const bool ok = store_->Write(batch);
    const auto ns = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                   std::chrono::steady_clock::now() - start)
                                                   .count());
    const KeyValueStore::WriteProblem problem = store_->lastWriteProblem();
    std::string failure = ok ? std::string() : store_->TakeFailure();
    if (threaded_) {
        lock.lock();
    }
    busy_ = false;
    ++timings_.transactions;
    timings_.totalNs += ns;
    timings_.longestNs = std::max(timings_.longestNs, ns);
    problem_ = problem;
    if (ok) {
        // Earlier failed entries were merged into this batch, so its success settles them too.
        failedUpTo_ = 0;
        durable_.store(upTo, std::memory_order_release);
    } else {
        // Newer values handed over meanwhile win over the failed ones.
        Merge(batch, std::move(pending_));
        pending_ = std::move(batch);
        failedUpTo_ = upTo;
        if (!failure.empty()) {
            failure_ = std::move(failure);
        }
    }
    // Wakes waiters after a failure as well, or Wait could not return false.
    settled_.notify_all();
}

}  // namespace engine
