// pelmora-lab: plays levels and a new player's first days with bots through the game's own rules,
// on every core, and writes what happened as CSV for the balance report.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LabBot.h"
#include "LabCsv.h"
#include "LevelRun.h"
#include "PlayerDays.h"
#include "platform/engine/Log.h"

namespace {

// Two defaults are marks for "not given" that Parse replaces: an empty profiles list becomes all
// the bots, and jobs 0 becomes the number of cores. The other defaults are also spelled out in
// kUsage and have to be changed there too.
struct Options {
    int levels = 40;
    int plays = 63;
    std::vector<std::string> profiles;
    std::uint32_t seed = 1;
    int jobs = 0;
    int players = 4;
    lab::DayPlan plan;
    int coins = 0;
    std::string out = "lab-out";
    std::string assets = PELMORA_SOURCE_ASSETS;
};

constexpr const char* kUsage =
    "usage: pelmora-lab [options]\n"
    "  --levels N        levels 1..N (default 40)\n"
    "  --plays K         plays of each level by each bot (default 63)\n"
    "  --profiles A,B    bots to run (default: all of perfect, expert, casual, beginner)\n"
    "  --seed S          run seed (default 1); the same seed gives the same tables\n"
    "  --jobs J          worker processes (default: one per core)\n"
    "  --players M       simulated new players per bot for the first days (default 4; 0: none)\n"
    "  --days D          days each player plays (default 7)\n"
    "  --sessions S      sessions a day (default 3)\n"
    "  --minutes M       minutes a session (default 15)\n"
    "  --coins C         coins in the wallet at each level play (default 0)\n"
    "  --out DIR         output folder (default lab-out)\n"
    "  --assets DIR      the game's assets folder\n";

// Takes the text only if all of it is a number within the bounds: "12x" leaves an unread character
// and "" has no digits, so both fail. A number too big for long comes back from strtol as its
// limit, which is outside the bounds Parse uses. On failure out is left alone.
bool ParseInt(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < min || v > max) {
        return false;
    }
    out = v;
    return true;
}

// Reads the arguments as pairs of option and value; only the help options stand alone, and they
// end the process at once. If a number or folder is given twice, the last one counts, while
// repeated --profiles lists add up.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        if (i + 1 >= argc) {
            std::cerr << "pelmora-lab: " << a << " needs a value\n" << kUsage;
            return false;
        }
        // Moves past the value, so the loop's own step lands on the next option. A value is taken
        // whatever it looks like: "--out --help" names a folder.
        const char* v = argv[++i];
        // The whole-number options: their bounds and where the value goes.
        struct Whole {
            const char* name;
            long min;
            long max;
            std::function<void(long)> set;
        };
        // The upper bounds also keep the casts below from losing digits: 1000000000 coins still
        // fit an int, and the seed's bound is the largest 32-bit value.
        const Whole wholes[] = {
            {"--levels", 1, 100000, [&](long n) { o.levels = static_cast<int>(n); }},
            {"--plays", 1, 1000000, [&](long n) { o.plays = static_cast<int>(n); }},
            {"--seed", 0, 4294967295L, [&](long n) { o.seed = static_cast<std::uint32_t>(n); }},
            {"--jobs", 1, 1024, [&](long n) { o.jobs = static_cast<int>(n); }},
            {"--players", 0, 10000, [&](long n) { o.players = static_cast<int>(n); }},
            {"--days", 1, 365, [&](long n) { o.plan.days = static_cast<int>(n); }},
            {"--sessions", 1, 48, [&](long n) { o.plan.sessionsPerDay = static_cast<int>(n); }},
            {"--minutes", 1, 1440, [&](long n) { o.plan.sessionMinutes = static_cast<double>(n); }},
            {"--coins", 0, 1000000000, [&](long n) { o.coins = static_cast<int>(n); }},
        };
        const Whole* whole = nullptr;
        for (const Whole& w : wholes) {
            if (a == w.name) {
                whole = &w;
            }
        }
        if (whole != nullptr) {
            long n = 0;
            if (!ParseInt(v, whole->min, whole->max, n)) {
                std::cerr << "pelmora-lab: " << a << " takes a whole number from " << whole->min
                          << " to " << whole->max << ", not \"" << v << "\"\n";
                return false;
            }
            whole->set(n);
        } else if (a == "--out") {
            o.out = v;
        } else if (a == "--assets") {
            o.assets = v;
        } else if (a == "--profiles") {
            std::stringstream list(v);
            std::string name;
            while (std::getline(list, name, ',')) {
                // Names must match exactly, and checking them here lets RunWorker use
                // FindProfile's result without a null test. "expert,,casual" is refused for the
                // empty name in the middle, but a comma at the end adds no name.
                if (lab::FindProfile(name) == nullptr) {
                    std::cerr << "pelmora-lab: no bot named \"" << name << "\"\n";
                    return false;
                }
                o.profiles.push_back(name);
            }
        } else {
            std::cerr << "pelmora-lab: unknown option " << a << "\n" << kUsage;
            return false;
        }
    }
    if (o.profiles.empty()) {
        for (const lab::BotProfile& p : lab::Profiles()) {
            o.profiles.push_back(p.name);
        }
    }
    // hardware_concurrency may return 0 when the count is not known; at least one worker is
    // needed, as jobs is also the divisor in RunWorker.
    if (o.jobs == 0) {
        o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    return true;
}

// Worker 3's levels table in lab-out is lab-out/.part-3-levels.csv. RunWorker and Merge both take
// the name from here, so they agree on it, and no two workers share a file.
std::filesystem::path Part(const Options& o, int worker, const char* table) {
    return std::filesystem::path(o.out) / (".part-" + std::to_string(worker) + "-" + table);
}

// One worker's share: every jobs-th level play and player, starting at its own number.
int RunWorker(const Options& o, int worker) {
    lab::LabWorld world(o.assets);
    std::ofstream levels(Part(o, worker, "levels.csv"));
    // Numbers all the work in an order that is the same in each worker, so the shares need no
    // messages between processes. It must go up for skipped items too, which is why it is stepped
    // in the loop headers. With 4 jobs worker 1 takes 1, 5, 9 and so on; at 63 plays a level,
    // level 2 starts at 63 and goes to worker 3.
    long index = 0;
    for (const std::string& name : o.profiles) {
        const lab::BotProfile& bot = *lab::FindProfile(name);
        for (int lv = 1; lv <= o.levels; ++lv) {
            for (int play = 0; play < o.plays; ++play, ++index) {
                if (index % o.jobs != worker) {
                    continue;
                }
                // Done before each play, so that the wallet does not carry over from whichever
                // play this worker happened to do before, which would make results depend on the
                // number of jobs.
                world.Reset(o.coins);
                // The seed depends on neither bot nor worker: all bots meet the same seed for the
                // same level and play, and another job count does not change it.
                levels << lab::LevelRow(name,
                                        lab::PlayLevel(bot, lv, lab::PlaySeed(o.seed, lv, play)));
            }
        }
    }
    std::ofstream dayLevels(Part(o, worker, "days.csv"));
    std::ofstream summary(Part(o, worker, "day_summary.csv"));
    std::ofstream themes(Part(o, worker, "themes.csv"));
    for (const std::string& name : o.profiles) {
        // The count runs on from the level plays, so players continue the same round of workers.
        // After 3 plays with 4 jobs, the first player is number 3 and goes to worker 3.
        for (int player = 0; player < o.players; ++player, ++index) {
            if (index % o.jobs != worker) {
                continue;
            }
            // Level plays start at level 1, so level 0 together with the changed run seed keeps
            // the players' inputs to PlaySeed apart from theirs.
            const lab::PlayerRun run = lab::PlayDays(world, *lab::FindProfile(name), o.plan,
                                                     lab::PlaySeed(o.seed ^ 0x5EEDu, 0, player));
            dayLevels << lab::DayLevelRows(run, player);
            summary << lab::DaySummaryRows(run, player);
            themes << lab::ThemeRows(run, player);
        }
    }
    return levels && dayLevels && summary && themes ? 0 : 1;
}

// Joins the workers' parts of one table in worker order under its header.
bool Merge(const Options& o, const char* table, const std::string& header) {
    // Rows stay grouped by worker, so their order changes with --jobs: with 2 jobs, plays 0, 2, 4
    // come before 1, 3, 5. A reader should go by the columns, not by the position of a row.
    const std::filesystem::path target = std::filesystem::path(o.out) / table;
    std::ofstream out(target);
    out << header;
    for (int w = 0; w < o.jobs; ++w) {
        const std::filesystem::path part = Part(o, w, table);
        std::ifstream in(part);
        out << in.rdbuf();
        in.close();
        std::error_code ec;
        // The error code is not looked at, so a part that cannot be removed does not fail the run.
        std::filesystem::remove(part, ec);
    }
    return static_cast<bool>(out);
}

}  // namespace

// Checks the options and folders, forks the workers, waits for them and then joins their parts.
// Exit code 2 means a bad command line, 1 a failure after that.
int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    if (ec) {
        std::cerr << "pelmora-lab: cannot make the output folder " << o.out << ": " << ec.message()
                  << "\n";
        return 1;
    }
    // Checked before the fork, so a wrong folder gives one message instead of one from each
    // worker.
    if (!std::filesystem::exists(std::filesystem::path(o.assets) / "tables")) {
        std::cerr << "pelmora-lab: no tables in the assets folder " << o.assets
                  << " (give it with --assets)\n";
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    // Processes, not threads: the game keeps its state in one set per process.
    std::vector<pid_t> workers;
    for (int w = 0; w < o.jobs; ++w) {
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("pelmora-lab: fork");
            return 1;
        }
        if (pid == 0) {
            // The child must not return into this loop, or it would fork workers of its own.
            // RunWorker's files are closed as it returns; _Exit then ends the process without
            // running the exit handlers and static destructors copied from the parent.
            std::_Exit(RunWorker(o, w));
        }
        workers.push_back(pid);
    }
    int failed = 0;
    for (const pid_t pid : workers) {
        int status = 0;
        // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first; a
        // worker killed by a signal counts as failed. Waiting in start order is fine, since the
        // status of one that ended early is kept until it is asked for.
        if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++failed;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Stops before any merging, so the part files stay in the output folder.
    if (failed > 0) {
        std::cerr << "pelmora-lab: " << failed << " of " << o.jobs << " workers failed\n";
        return 1;
    }
    bool ok = Merge(o, "levels.csv", lab::LevelHeader());
    // Merge stands before ok so that it runs even when an earlier table failed.
    ok = Merge(o, "days.csv", lab::DayLevelHeader()) && ok;
    ok = Merge(o, "day_summary.csv", lab::DaySummaryHeader()) && ok;
    ok = Merge(o, "themes.csv", lab::ThemeHeader()) && ok;
    // Widened before multiplying, because the largest allowed 100000 levels of 1000000 plays do
    // not fit an int. The defaults give 40 * 63 * 4 = 10080.
    const long levels =
        static_cast<long>(o.levels) * o.plays * static_cast<long>(o.profiles.size());
    std::ofstream run(std::filesystem::path(o.out) / "run.csv");
    // The time covers the players' days as well, but levels counts only the separate level plays,
    // so levels_per_second drops when more players are simulated.
    run << "levels,players,jobs,seconds,levels_per_second,seed\n"
        << levels << ',' << o.players * static_cast<long>(o.profiles.size()) << ',' << o.jobs << ','
        << seconds << ',' << static_cast<double>(levels) / seconds << ',' << o.seed << "\n";
    std::cout << "pelmora-lab: " << levels << " level plays and "
              << o.players * static_cast<long>(o.profiles.size()) << " players on " << o.jobs
              << " processes in " << seconds << " s (" << static_cast<double>(levels) / seconds
              << " levels/s); tables in " << o.out << "\n";
    return ok && run ? 0 : 1;
}
