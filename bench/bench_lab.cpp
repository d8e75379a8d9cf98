// The balance lab's speed on one core: whole level plays by a bot through the game's rules, as
// pelmora-lab runs them in each of its worker processes.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "LabBot.h"
#include "LevelRun.h"

namespace {

// Levels 1 to 16 cover every shift rule, the bomb levels and the two smaller boards; 20 to 22
// add the largest.
void PlayLevels(benchmark::State& state, const char* profile, int firstLevel, int lastLevel) {
    lab::LabWorld world(PELMORA_SOURCE_ASSETS);
    const lab::BotProfile& bot = *lab::FindProfile(profile);
    std::int64_t levels = 0;
    std::int64_t won = 0;
    int lv = firstLevel;
    for (auto _ : state) {
        world.Reset(0);
        const lab::LevelResult r =
            lab::PlayLevel(bot, lv, lab::PlaySeed(7, lv, static_cast<int>(levels)));
        benchmark::DoNotOptimize(r.stars);
        won += r.won ? 1 : 0;
        ++levels;
        lv = lv == lastLevel ? firstLevel : lv + 1;
    }
    state.counters["levels/s/core"] =
        benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
    state.counters["win rate"] = static_cast<double>(won) / static_cast<double>(levels);
}

void BM_LabCasualLevels1To16(benchmark::State& state) {
    PlayLevels(state, "casual", 1, 16);
}
BENCHMARK(BM_LabCasualLevels1To16)->Unit(benchmark::kMicrosecond);

void BM_LabPerfectLevels1To16(benchmark::State& state) {
    PlayLevels(state, "perfect", 1, 16);
}
BENCHMARK(BM_LabPerfectLevels1To16)->Unit(benchmark::kMicrosecond);

void BM_LabBeginner7x12Levels(benchmark::State& state) {
    PlayLevels(state, "beginner", 20, 22);
}
BENCHMARK(BM_LabBeginner7x12Levels)->Unit(benchmark::kMicrosecond);

}  // namespace
