/*
 * Names, lists and removes replay files, and writes a running recording on a separate thread so
 * that a slow disk does not hold up the frame. Append adds bytes to pending_ under mutex_ and
 * wakes Run, which takes all of them and writes with the lock released. pending_, syncPending_ and
 * busy_ together tell Drain whether work is outstanding. Where no thread can start, Append writes
 * directly.
 */
#include "app/replay/ReplayFile.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/engine/Host.h"
#include "platform/engine/Log.h"

namespace replay {

namespace fs = std::filesystem;

std::vector<std::string> ListReplays(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    // The error_code forms do not throw: a missing folder gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == kExtension && it->is_regular_file(ec)) {
            found.push_back(p.string());
        }
    }
    // The names begin with a fixed-width time stamp, so sorting them as text puts older sessions
    // first, which KeepNewest relies on.
    std::sort(found.begin(), found.end());
    return found;
}

int KeepNewest(const std::string& folder, int keep) {
    const std::vector<std::string> all = ListReplays(folder);
    int removed = 0;
    // Adding keep to i avoids the unsigned wrap that subtracting it from a smaller size would
    // cause. Of 5 files with keep 3, the first two go; of 2 files, none. A negative keep counts as
    // 0.
    for (std::size_t i = 0; i + static_cast<std::size_t>(std::max(keep, 0)) < all.size(); ++i) {
        std::error_code ec;
        if (fs::remove(all[i], ec)) {
            ++removed;
        } else {
            engine::Log::Warning("Replay: cannot remove the old replay " + all[i] + ": " +
                                 ec.message());
        }
    }
    return removed;
}

std::string NewReplayPath(const std::string& folder) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    // UTC does not step back when summer time ends, so the names keep their order.
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    char millis[8];
    // Padding to three digits keeps text order equal to time order: 7 becomes 007.
    std::snprintf(millis, sizeof millis, "%03d", static_cast<int>(ms));
    const std::string base = std::string("session-") + stamp + "." + millis;
    for (int n = 0;; ++n) {
        const fs::path p =
            fs::path(folder) / (base + (n == 0 ? "" : "-" + std::to_string(n)) + kExtension);
        std::error_code ec;
        if (!fs::exists(p, ec)) {
            return p.string();
        }
    }
}

std::unique_ptr<ReplayWriter> ReplayWriter::Create(const std::string& path) {
    std::unique_ptr<ReplayWriter> w(new ReplayWriter());
    w->path_ = path;
    // The x mode fails if the file already exists, so an earlier recording is never overwritten.
    w->file_ = std::fopen(path.c_str(), "wbx");
    if (w->file_ == nullptr) {
        engine::Log::Warning("Replay: cannot record this session into " + path);
        return nullptr;
    }
    try {
        w->thread_ = std::thread([raw = w.get()] { raw->Run(); });
        w->threaded_ = true;
    } catch (const std::system_error&) {
        // A platform without threads (the browser) writes on the caller's thread: its files are
        // in memory until the host keeps them.
        w->threaded_ = false;
    }
    return w;
}

ReplayWriter::~ReplayWriter() {
    {
        // Changed under the lock, or the wake-up could fall between Run's test and its wait and be
        // lost. Run writes what is pending before it leaves, and the file is closed only after the
        // join.
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void ReplayWriter::Append(std::string chunk, bool sync) {
    // An empty chunk with sync still goes through, to push earlier bytes to the disk.
    if (chunk.empty() && !sync) {
        return;
    }
    if (!threaded_) {
        if (std::fwrite(chunk.data(), 1, chunk.size(), file_) != chunk.size() ||
            std::fflush(file_) != 0) {
            failure_ = "Replay: writing " + path_ + " failed; the replay ends early";
        }
        engine::host::PersistFiles();
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ += chunk;
        syncPending_ = syncPending_ || sync;
    }
    wake_.notify_one();
}

void ReplayWriter::Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    // busy_ is needed because pending_ is already empty while its bytes are being written.
    drained_.wait(lock, [this] { return pending_.empty() && !syncPending_ && !busy_; });
}

std::string ReplayWriter::TakeFailure() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(failure_, {});
}

void ReplayWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !pending_.empty() || syncPending_; });
        // A stop ends the loop only when no bytes or sync request are left.
        if (pending_.empty() && !syncPending_) {
            break;
        }
        std::string chunk;
        chunk.swap(pending_);
        const bool sync = std::exchange(syncPending_, false);
        busy_ = true;
        // Append can go on adding during the write; whatever arrives meanwhile forms the next
        // chunk.
        lock.unlock();
        // fflush comes before fdatasync, which sees only what has left the C library's buffer.
        const bool ok = std::fwrite(chunk.data(), 1, chunk.size(), file_) == chunk.size() &&
                        std::fflush(file_) == 0 && (!sync || fdatasync(fileno(file_)) == 0);
        lock.lock();
        busy_ = false;
        if (!ok && failure_.empty()) {
            failure_ = "Replay: writing " + path_ + " failed; the replay ends early";
        }
        drained_.notify_all();
    }
    drained_.notify_all();
}

}  // namespace replay
