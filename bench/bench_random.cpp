/*
 * Times one bounded random draw per iteration, from a generator with a fixed seed.
 */
#include <benchmark/benchmark.h>

#include "platform/engine/Random.h"

static void BM_RandomRange(benchmark::State& state) {
    engine::RandomGenerator gen(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(gen.Range(0, 10000));
    }
}
BENCHMARK(BM_RandomRange);
