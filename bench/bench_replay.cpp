// What a recorded session costs the frames it records, and how fast a replay plays back.
//
// The recorder's only work of any size on the frame thread is the check it writes every 120
// frames: a fingerprint of the stored values and of the interface tree. It is measured here on a
// level board with the home screen beneath it (the goal: well under a millisecond, so that a
// check never costs a frame). The playback of the golden replay of the first levels reports
// frames per second (items per second). On the ci build of the development machine a check takes
// about 9 us and the playback runs about 65 000 frames a second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../tests/support/TempDir.h"
#include "app/AppShell.h"
#include "app/replay/Player.h"
#include "app/replay/Recorder.h"
#include "app/replay/SessionState.h"
#include "platform/engine/Log.h"
#include "platform/ui/GRoot.h"

namespace {

void BM_RecorderCheck(benchmark::State& state) {
    engine::Log::SetEcho(false);
    testsupport::TempDir dir("bench-replay");
    AppShell shell(AppOptions{}, nullptr);
    auto recorder = replay::Recorder::Start(shell, dir.File("bench.pelmora-replay"));
    shell.Start();
    shell.Advance(2000, 16);
    shell.Tap(0, {320, 792});  // the home screen's play button
    shell.Advance(2500, 16);
    for (auto _ : state) {
        benchmark::DoNotOptimize(replay::PrefsHash());
        benchmark::DoNotOptimize(replay::SceneHash(shell.root()));
    }
    recorder.reset();
}
BENCHMARK(BM_RecorderCheck)->Unit(benchmark::kMicrosecond);

void BM_PlayGoldenReplay(benchmark::State& state) {
    engine::Log::SetEcho(false);
    std::ifstream in(
        std::string(PELMORA_SOURCE_ASSETS) + "/../tests/data/replays/first-levels.pelmora-replay",
        std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::int64_t frames = 0;
    for (auto _ : state) {
        const replay::PlayResult r = replay::PlayBytes(bytes, AppOptions{});
        if (r.outcome != replay::PlayResult::Outcome::Same) {
            state.SkipWithError(r.message.c_str());
            break;
        }
        frames += r.frames;
    }
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_PlayGoldenReplay)->Unit(benchmark::kMillisecond);

}  // namespace
