#pragma once

// Times every call SQLite makes to the disk, by thread: a file system layer ("VFS") between
// SQLite and the platform's own that forwards each call and measures it. Installed as the default
// before the store is opened, it sees the main connection and the store's writer alike. The
// preference store's files (their names hold kStoreName) are booked apart from the other
// databases (the games service's).

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

namespace benchsupport {

class DiskTimer {
  public:
    static constexpr const char* kStoreName = "prefs.sqlite";

    struct Booked {
        // The main thread: its longest single call to the disk, and all its calls together.
        std::uint64_t mainLongestNs = 0;
        std::uint64_t mainTotalNs = 0;
        std::uint64_t mainSyncs = 0;
        // Every thread's syncs (fsync or fdatasync of a database and its journal).
        std::uint64_t syncs = 0;
        std::uint64_t syncNs = 0;
    };
    struct Figures {
        Booked store;
        Booked other;
    };

    // Makes the timing layer the default, once; the main thread is the caller's.
    static void Install() {
        static bool installed = false;
        mainThread() = std::this_thread::get_id();
        if (installed) {
            return;
        }
        installed = true;
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        Base() = base;
        static sqlite3_vfs vfs;
        std::memcpy(&vfs, base, sizeof vfs);
        vfs.zName = "pelmora-timed";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
        vfs.xOpen = &Open;
        vfs.pNext = nullptr;
        sqlite3_vfs_register(&vfs, 1);
    }

    static void Reset() {
        for (Counters& c : counters()) {
            c.mainLongest = 0;
            c.mainTotal = 0;
            c.mainSyncs = 0;
            c.syncs = 0;
            c.syncNs = 0;
        }
    }

    static Figures Read() {
        const auto read = [](const Counters& c) {
            return Booked{c.mainLongest.load(), c.mainTotal.load(), c.mainSyncs.load(),
                          c.syncs.load(), c.syncNs.load()};
        };
        return {read(counters()[0]), read(counters()[1])};
    }

  private:
    // Our file wraps the base layer's, which follows it in the same allocation.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        int book;  // 0: the preference store, 1: any other database
    };
    struct Counters {
        std::atomic<std::uint64_t> mainLongest{0};
        std::atomic<std::uint64_t> mainTotal{0};
        std::atomic<std::uint64_t> mainSyncs{0};
        std::atomic<std::uint64_t> syncs{0};
        std::atomic<std::uint64_t> syncNs{0};
    };
    static Counters (&counters())[2] {
        static Counters all[2];
        return all;
    }

    static sqlite3_vfs*& Base() {
        static sqlite3_vfs* base = nullptr;
        return base;
    }
    static std::thread::id& mainThread() {
        static std::thread::id id;
        return id;
    }
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    // Runs one call of the base layer and books its time.
    template <class F>
    static int Timed(sqlite3_file* f, bool isSync, F&& call) {
        const auto start = std::chrono::steady_clock::now();
        const int rc = call();
        const auto ns =
            static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                           std::chrono::steady_clock::now() - start)
                                           .count());
        Counters& c = counters()[reinterpret_cast<File*>(f)->book];
        const bool main = std::this_thread::get_id() == mainThread();
        if (main) {
            c.mainTotal += ns;
            std::uint64_t seen = c.mainLongest.load();
            while (ns > seen && !c.mainLongest.compare_exchange_weak(seen, ns)) {
            }
        }
        if (isSync) {
            ++c.syncs;
            c.syncNs += ns;
            if (main) {
                ++c.mainSyncs;
            }
        }
        return rc;
    }

    static int Close(sqlite3_file* f) {
        sqlite3_file* real = Real(f);
        const int rc = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
        return rc;
    }
    static int ReadAt(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
        return Timed(f, false, [&] { return Real(f)->pMethods->xRead(Real(f), buf, n, at); });
    }
    static int WriteAt(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
        return Timed(f, false, [&] { return Real(f)->pMethods->xWrite(Real(f), buf, n, at); });
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Timed(f, false, [&] { return Real(f)->pMethods->xTruncate(Real(f), size); });
    }
    static int Sync(sqlite3_file* f, int flags) {
        return Timed(f, true, [&] { return Real(f)->pMethods->xSync(Real(f), flags); });
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) {
        return Real(f)->pMethods->xUnlock(Real(f), level);
    }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    }
    static int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, p);
    }

    static int Open(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* f, int flags,
                    int* outFlags) {
        static const sqlite3_io_methods methods = {
            3,
            &Close,
            &ReadAt,
            &WriteAt,
            &Truncate,
            &Sync,
            &FileSize,
            &Lock,
            &Unlock,
            &CheckReservedLock,
            &FileControl,
            &SectorSize,
            &DeviceCharacteristics,
            &ShmMap,
            &ShmLock,
            &ShmBarrier,
            &ShmUnmap,
            &Fetch,
            &Unfetch,
        };
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->real->pMethods = nullptr;
        file->book = name != nullptr && std::strstr(name, kStoreName) != nullptr ? 0 : 1;
        const int rc = Base()->xOpen(Base(), name, file->real, flags, outFlags);
        // SQLite closes a file whose open failed only when its methods are set.
        f->pMethods = file->real->pMethods != nullptr ? &methods : nullptr;
        return rc;
    }
};

}  // namespace benchsupport
