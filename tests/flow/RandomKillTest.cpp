#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "economy/MyData.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/Random.h"
#include "puzzle/LLLookLogic.h"
#include "support/ChildProcess.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Every stored value the game keeps through the cache, as one JSON object.
using Values = nlohmann::json;

Values CachedValues() {
    Values v = {{"int", Values::object()}, {"string", Values::object()}};
    for (const StoredIntKey& key : Keys::kIntKeys) {
        v["int"][std::string(key.name)] = PlayerPrefsMgr::GetInt(key);
    }
    for (const StoredStringKey& key : Keys::kStringKeys) {
        v["string"][std::string(key.name)] = PlayerPrefsMgr::GetString(key);
    }
    return v;
}

Values StoredValues(const engine::KeyValueStore& store) {
    Values v = {{"int", Values::object()}, {"string", Values::object()}};
    for (const StoredIntKey& key : Keys::kIntKeys) {
        v["int"][std::string(key.name)] = store.GetInt(key.name, key.defaultValue);
    }
    for (const StoredStringKey& key : Keys::kStringKeys) {
        v["string"][std::string(key.name)] = store.GetString(key.name, key.defaultValue);
    }
    return v;
}

// One line to the journal with a single write, so a kill leaves whole lines and at most a cut
// last one.
void Journal(int fd, const std::string& line) {
    const std::string text = line + "\n";
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        _exit(3);
    }
}

// The child: the game playing level after level on the data folder until it is killed. Instead
// of the periodic flush it flushes after every few moves, writing to the journal what the batch
// will leave in the store ("P <values>") before the flush and "D" once the flush returned.
[[noreturn]] void PlayUntilKilled(const std::string& dataDir, const std::string& journal,
                                  unsigned seed) {
    engine::Log::SetEcho(false);
    const int fd = open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    if (fd < 0) {
        _exit(2);
    }
    engine::Random::InitState(static_cast<int>(seed));
    std::mt19937 rng(seed);
    GameWorld world(dataDir);
    world.prefs->time = 1e9;
    PlayerPrefsMgr::SetInt(Keys::IsGuide, 1);
    world.StartController().Show();
    int stuck = 0;
    for (;;) {
        const int moves = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < moves; ++i) {
            if (world.screen.LinkAnyPair()) {
                stuck = 0;
            } else {
                ++stuck;
            }
            world.Run(160);
        }
        if (rng() % 8 == 0) {
            MyData::OnTip();
        }
        LLLookLogic& logic = world.logic();
        if (logic._Status == LLKStatus::End || logic._Box.empty()) {
            // The result window, then its next (or, after a loss, its again) button.
            world.Run(4900);
            const bool won = !world.ports.results.empty() && world.ports.results.back().isWin;
            world.ports.results.clear();
            won ? world.ctrl->NextLv() : world.ctrl->ReStart();
        } else if (stuck > 3) {
            world.ctrl->ReStart();
            stuck = 0;
        }
        Journal(fd, "P " + CachedValues().dump(-1, ' ', false, Values::error_handler_t::replace));
        PlayerPrefsMgr::Flush();
        Journal(fd, "D");
    }
}

// What the journal of a killed child says the store may hold: the values of the last batch that
// was flushed and, when the kill came during a flush, of the batch being written.
struct Journaled {
    std::vector<Values> allowed;
    int flushes = 0;
    bool killedDuringFlush = false;
};

Journaled ReadJournal(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    Journaled out;
    Values lastDone;
    Values pending;
    bool hasDone = false;
    bool hasPending = false;
    std::size_t at = 0;
    // Only whole lines count; a cut last line was never followed by its flush.
    for (std::size_t eol = text.find('\n'); eol != std::string::npos;
         at = eol + 1, eol = text.find('\n', at)) {
        const std::string line = text.substr(at, eol - at);
        if (line.rfind("P ", 0) == 0) {
            pending = Values::parse(line.substr(2));
            hasPending = true;
        } else if (line == "D" && hasPending) {
            lastDone = pending;
            hasDone = true;
            hasPending = false;
            ++out.flushes;
        }
    }
    if (hasDone) {
        out.allowed.push_back(lastDone);
    }
    if (hasPending) {
        out.allowed.push_back(pending);
        out.killedDuringFlush = true;
    }
    return out;
}

// The store's files: the database and its write-ahead journal, nothing moved aside.
std::vector<std::string> StoreFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        names.push_back(e.path().filename().string());
    }
    return names;
}

// Nothing of the store was moved aside: the only files named after it are the store and
// SQLite's own journals (a rollback journal when the kill came while the new store was made,
// before it turned to write-ahead logging). Other files of the game (its analytics log) may
// stand beside them.
bool OnlyStoreFiles(const std::vector<std::string>& names) {
    const std::string db = engine::PlatformStore::kFileName;
    for (const std::string& n : names) {
        if (n.rfind(db, 0) == 0 && n != db && n != db + "-wal" && n != db + "-shm" &&
            n != db + "-journal") {
            return false;
        }
    }
    return true;
}

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) {
        s += n + " ";
    }
    return s;
}

// A new run on the folder resumes the stored level play as it was stored.
void ExpectResumes(const std::string& dataDir, const Values& stored) {
    engine::LogCapture log;
    GameWorld world(dataDir);
    world.prefs->time = 1e9;
    PlayerPrefsMgr::SetInt(Keys::IsGuide, 1);
    world.StartController().Show();
    LLLookLogic& logic = world.logic();
    EXPECT_EQ(world.ctrl->GetAllPassNum(), std::max(1, stored["int"]["LLKMaxNum"].get<int>()));
    const std::string box = stored["string"]["BoxData"];
    if (!box.empty() && box != "{\"target\":[]}") {
        EXPECT_EQ(LLLookLogic::BoxJson(logic._Box), box);
        EXPECT_EQ(logic._CurTime, stored["int"]["BoxCurTime"].get<int>());
        EXPECT_EQ(logic._AllTime, stored["int"]["BoxMaxTime"].get<int>());
        EXPECT_EQ(logic._StarNum, stored["int"]["StarNum"].get<int>());
        EXPECT_EQ(logic._BgID, stored["int"]["BgID"].get<int>());
    }
    EXPECT_EQ(MyData::_CoinNum(), stored["int"]["MyDataCoinNum"].get<int>());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0)
        << (log.Entries().empty() ? "" : log.Entries().front().text);
}

TEST(RandomKillTest, TheGameKilledAtRandomMomentsKeepsEveryFlushedBatchWholeAndResumes) {
    constexpr int kKills = 60;
    const testsupport::TempDir dir("randomkill");
    const std::string dataDir = dir.File("data");
    fs::create_directory(dataDir);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    // What the folder holds between runs: nothing at first.
    Values baseline = StoredValues(*engine::KeyValueStore::OpenInMemory());
    const std::string storePath = (fs::path(dataDir) / engine::PlatformStore::kFileName).string();
    int flushes = 0;
    int killedDuringFlush = 0;
    int levelsReached = 1;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const std::string journal = dir.File("journal-" + std::to_string(kill));
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            PlayUntilKilled(dataDir, journal, seed + static_cast<unsigned>(kill));
        }
        // Anywhere from the child's start-up to well into its play.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 60000));
        testsupport::KillChild(child);

        const std::vector<std::string> files = StoreFiles(dataDir);
        ASSERT_TRUE(OnlyStoreFiles(files)) << Join(files);
        const Journaled journaled = ReadJournal(journal);
        flushes += journaled.flushes;
        killedDuringFlush += journaled.killedDuringFlush ? 1 : 0;
        std::vector<Values> allowed = journaled.allowed;
        if (journaled.flushes == 0) {
            allowed.insert(allowed.begin(), baseline);
        }
        Values stored;
        {
            engine::LogCapture log;
            auto store = engine::KeyValueStore::Open(storePath);
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(log.Count(engine::LogType::Error), 0)
                << (log.Entries().empty() ? "" : log.Entries().front().text);
            ASSERT_TRUE(OnlyStoreFiles(StoreFiles(dataDir))) << "the store was moved aside";
            stored = StoredValues(*store);
        }
        bool whole = false;
        for (const Values& v : allowed) {
            whole = whole || v == stored;
        }
        ASSERT_TRUE(whole) << "stored " << stored.dump() << "\nthe last batches "
                           << Values(allowed).dump();

        // A new run resumes it; what that run writes as it quits is where the next child starts.
        ExpectResumes(dataDir, stored);
        {
            auto store = engine::KeyValueStore::Open(storePath);
            ASSERT_NE(store, nullptr);
            baseline = StoredValues(*store);
        }
        levelsReached = std::max(levelsReached, baseline["int"]["LLKMaxNum"].get<int>());
        if (HasFailure()) {
            return;
        }
    }
    // The kills met the game at work: it flushed, was caught in the middle of flushes and went
    // on to further levels.
    EXPECT_GT(flushes, kKills);
    EXPECT_GT(killedDuringFlush, 0);
    EXPECT_GT(levelsReached, 1);
    std::cout << "[ kills ] " << kKills << " kills, " << flushes << " flushes seen, "
              << killedDuringFlush << " kills during a flush, level " << levelsReached
              << " reached\n";
}

// The program itself, headless on a data folder: a script presets the stored values and then
// taps the showcase's switch with the periodic flushes, and is killed at random moments, from the
// first moments of a fresh folder (the store being created) to well into its run.
TEST(RandomKillTest, TheProgramKilledAtRandomMomentsOpensItsStoreCleanlyAgain) {
    constexpr int kKills = 24;
    const testsupport::TempDir dir("programkill");
    const std::string dataDir = dir.File("data");
    const std::string script = dir.File("script.jsonl");
    {
        std::ofstream out(script);
        out << "{\"cmd\":\"preset\",\"values\":{\"LLKMaxNum\":12,\"MyDataCoinNum\":345,"
               "\"lge\":\"French\"}}\n";
        for (int i = 0; i < 400; ++i) {
            out << "{\"cmd\":\"tap\",\"path\":\"Main/soundBtn\"}\n"
                   "{\"cmd\":\"advance\",\"ms\":10500}\n";
        }
    }
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::string storePath = (fs::path(dataDir) / engine::PlatformStore::kFileName).string();
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // Every fourth run starts on a fresh folder.
        if (kill % 4 == 0) {
            fs::remove_all(dataDir);
        }
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execl(PELMORA_PELMORA_EXE, PELMORA_PELMORA_EXE, "--headless", "--showcase",
                  "--data-dir", dataDir.c_str(), "--script", script.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
        testsupport::KillChild(child);

        std::error_code ec;
        if (!fs::exists(storePath, ec)) {
            // Killed before the store was made.
            ASSERT_TRUE(OnlyStoreFiles(StoreFiles(dataDir))) << Join(StoreFiles(dataDir));
            continue;
        }
        engine::LogCapture log;
        auto store = engine::KeyValueStore::Open(storePath);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(log.Count(engine::LogType::Error), 0)
            << (log.Entries().empty() ? "" : log.Entries().front().text);
        ASSERT_TRUE(OnlyStoreFiles(StoreFiles(dataDir))) << Join(StoreFiles(dataDir));
        // A preset value is there as it was given, or not yet there.
        EXPECT_EQ(store->GetInt("LLKMaxNum", 12), 12);
        EXPECT_EQ(store->GetInt("MyDataCoinNum", 345), 345);
        EXPECT_EQ(store->GetString("lge", "French"), "French");
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
