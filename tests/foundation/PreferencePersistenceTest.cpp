/*
 * Checks which preferences are on disk once the process that wrote them is gone. RunChild forks a
 * child that plays the game on a temporary folder, WaitReady blocks until the child signals, and
 * the parent then kills it or waits for its exit before reopening the file. The last test stays in
 * one process and uses a second SQLite connection to make a flush fail.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using testsupport::KillChild;
using testsupport::TempDir;

const std::string kBoard =
    R"({"target":[{"_BigImgIndex":9,"_ImgIndex":3,"X":1,"Y":2,"_BomTime":0,"_maxtime":0}]})";

using Body = std::function<void(engine::FrameLoop&, engine::ManualClock&,
                                const std::function<void()>& ready)>;

// Runs body in a child process that plays the game's part on the data folder. The child says
// "ready" through a pipe (when body calls ready, or else when it returns) and then waits to be
// killed, or quits the game normally if exitAfter.
pid_t RunChild(const std::string& dataDir, const Body& body, bool exitAfter, int& readyFd) {
    int fds[2];
    if (pipe(fds) != 0) {
        // A failed fork also ends in -1. Callers check the pid before they touch readyFd, which is
        // not set on this path.
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        engine::Log::SetEcho(false);
        // fork copied the parent's statics, so entries cached by earlier tests are dropped here.
        PlayerPrefsMgr::ResetStatics();
        // Opened after the fork because an SQLite connection must not be carried across one.
        if (!engine::PlatformStore::Open(dataDir)) {
            // _exit skips the exit handlers and buffered output inherited from the test runner.
            // The pipe closes with the process, so the parent's WaitReady returns false instead of
            // hanging.
            _exit(2);
        }
        {
            // The enclosing block destroys the loop and its component before the store is closed
            // below.
            engine::ManualClock clock;
            engine::FrameLoop loop(clock);
            loop.CreateObject("main").AddComponent<PlayerPrefsMgr>();
            bool signalled = false;
            const std::function<void()> ready = [&] {
                // A body may have called this already, so the flag keeps it to one byte. It is set
                // after a successful write, which lets the final call try again if the first one
                // failed.
                if (!signalled && write(fds[1], "r", 1) == 1) {
                    signalled = true;
                }
            };
            body(loop, clock, ready);
            ready();
            if (exitAfter) {
                loop.Quit();
            } else {
                // pause returns after a handled signal, so it is repeated until the kill arrives.
                for (;;) {
                    pause();
                }
            }
        }
        engine::PlatformStore::Close();
        _exit(0);
    }
    // While the parent held a write end of its own, read would not report end of file if the child
    // died early.
    close(fds[1]);
    readyFd = fds[0];
    return pid;
}

bool WaitReady(int fd) {
    char c = 0;
    // Blocks until the byte arrives, or returns 0 when the child ended without sending it.
    const bool ok = read(fd, &c, 1) == 1;
    close(fd);
    return ok;
}

// The caller creates the log beforehand so that errors raised while opening are captured. A store
// that fails to open comes back as null, which the caller must check.
std::unique_ptr<engine::KeyValueStore> Reopen(const TempDir& dir, engine::LogCapture& log) {
    auto store = engine::KeyValueStore::Open(dir.File(engine::PlatformStore::kFileName));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << "the store did not open cleanly";
    return store;
}

TEST(PreferencePersistence, AProcessKilledBetweenFlushesLeavesTheLastFlushedState) {
    TempDir dir;
    int ready = -1;
    const pid_t pid = RunChild(
        dir.path(),
        [](engine::FrameLoop& loop, engine::ManualClock& clock, const std::function<void()>&) {
            PlayerPrefsMgr::SetInt("LLKMaxNum", 5);
            PlayerPrefsMgr::SetString("BoxData", kBoard);
            loop.RunForMs(clock, 10'100, 16);  // the first flush
            PlayerPrefsMgr::SetInt("LLKMaxNum", 6);
            PlayerPrefsMgr::SetInt("StarNum", 40);
            PlayerPrefsMgr::SetString("BoxData", "{\"target\":[]}");
            // Ends at 15.1 s, before the second flush is due, so the later values exist in the
            // child's memory alone when it is killed.
            loop.RunForMs(clock, 5'000, 16);  // not yet the next one
        },
        false, ready);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitReady(ready));
    KillChild(pid);

    engine::LogCapture log;
    auto store = Reopen(dir, log);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("LLKMaxNum"), 5);
    EXPECT_EQ(store->GetString("BoxData"), kBoard);
    // First set after the flush, so the key must be absent altogether.
    EXPECT_FALSE(store->HasInt("StarNum"));
}

TEST(PreferencePersistence, AProcessKilledWhileFlushingLeavesWholeBatchesOnly) {
    TempDir dir;
    int ready = -1;
    const pid_t pid = RunChild(
        dir.path(),
        [](engine::FrameLoop&, engine::ManualClock&, const std::function<void()>& ready) {
            // Keeps flushing: each batch sets every key to the batch number.
            for (int batch = 1;; ++batch) {
                for (int k = 0; k < 20; ++k) {
                    PlayerPrefsMgr::SetInt("key" + std::to_string(k), batch);
                }
                // The letter follows from the batch number, so the parent can rebuild the string:
                // batch 20 gives 'u', batch 26 wraps to 'a'.
                PlayerPrefsMgr::SetString("BoxData",
                                          std::string(2000, static_cast<char>('a' + batch % 26)));
                PlayerPrefsMgr::Flush();
                if (batch == 20) {
                    // This body does not return, so it has to signal by itself. Batch 20 is
                    // already flushed here, which is why the parent can demand at least 20.
                    ready();  // writing is under way; go on until killed
                }
            }
        },
        false, ready);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitReady(ready));
    // Lets the child go on flushing so that the kill lands at an arbitrary point.
    usleep(100'000);
    KillChild(pid);

    engine::LogCapture log;
    auto store = Reopen(dir, log);
    ASSERT_NE(store, nullptr);
    // The surviving batch is not known in advance. key0 names it, and the other keys and the
    // string must agree with it; a mixture would mean a half-written batch.
    const int batch = store->GetInt("key0");
    EXPECT_GE(batch, 20);
    for (int k = 1; k < 20; ++k) {
        EXPECT_EQ(store->GetInt("key" + std::to_string(k)), batch) << "key" << k;
    }
    EXPECT_EQ(store->GetString("BoxData"), std::string(2000, static_cast<char>('a' + batch % 26)));
}

TEST(PreferencePersistence, ANormalQuitLosesNothing) {
    TempDir dir;
    int ready = -1;
    const pid_t pid = RunChild(
        dir.path(),
        [](engine::FrameLoop& loop, engine::ManualClock& clock, const std::function<void()>&) {
            // Too short for a periodic flush, so the values can reach the disk through the quit
            // alone.
            loop.RunForMs(clock, 3'000, 16);
            PlayerPrefsMgr::SetInt("MyDataCoinNum", 480);
            PlayerPrefsMgr::SetString("BoxData", kBoard);
        },
        true, ready);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitReady(ready));
    int status = 0;
    // The ready byte is sent before the child quits, so the parent must wait for the exit before
    // it reads the file. Status 0 also rules out the child's exit code 2 for a store that did not
    // open.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    engine::LogCapture log;
    auto store = Reopen(dir, log);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("MyDataCoinNum"), 480);
    EXPECT_EQ(store->GetString("BoxData"), kBoard);
}

TEST(PreferencePersistence, ARefusedFlushKeepsItsChangesForTheNextOne) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    ASSERT_TRUE(engine::PlatformStore::OpenFile(path));
    PlayerPrefsMgr::ResetStatics();
    // With no waiting time, the blocked write fails at once instead of retrying until the lock is
    // released.
    engine::PlatformStore::SetBusyTimeoutMs(0);

    // Another process holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    PlayerPrefsMgr::SetInt("LLKMaxNum", 9);
    PlayerPrefsMgr::SetString("lge", "French");
    {
        engine::LogCapture log;
        EXPECT_FALSE(PlayerPrefsMgr::Flush());
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    }
    // The refused batch waits with the store's writer for the next attempt.
    EXPECT_EQ(engine::PlatformStore::SaveProblem(), engine::KeyValueStore::WriteProblem::Locked);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing was set since the refusal, so the values found below can come from the kept batch
    // alone.
    EXPECT_TRUE(PlayerPrefsMgr::Flush());
    EXPECT_EQ(engine::PlatformStore::Get().GetInt("LLKMaxNum"), 9);
    EXPECT_EQ(engine::PlatformStore::Get().GetString("lge"), "French");
    PlayerPrefsMgr::ResetStatics();
    // Puts the process-wide store back in memory for later tests and lets go of the file before
    // its folder is removed.
    engine::PlatformStore::OpenInMemory();
}

}  // namespace
