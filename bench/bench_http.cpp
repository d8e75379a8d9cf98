#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "services/DownloadJson.h"

// The tests' local HTTP server serves the benchmark too.
#include "../tests/support/LocalHttpServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// This thread's processor time: what the step itself cost, without the time the system gave to
// other processes meanwhile.
double ThreadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

// 100 text requests started at once, then frames 16 ms apart until every callback has run. Each
// frame's HTTP step (moving the transfers on, resuming the routines, running the callbacks) is
// timed on its own; the goal is that the longest stays under 1 ms.
void BM_HundredConcurrentTextRequests(benchmark::State& state) {
    engine::Log::SetEcho(false);
    testsupport::LocalHttpServer server;
    server.Set("/text", testsupport::LocalHttpServer::Text(std::string(2048, 't')));
    engine::ManualClock clock;
    engine::FrameLoop loop(clock);
    auto* service = loop.CreateObject("main").AddComponent<DownloadJson>();
    const int requests = static_cast<int>(state.range(0));
    std::vector<double> steps;
    double longestCpuUs = 0;
    std::int64_t frames = 0;
    std::int64_t answered = 0;
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < requests; ++i) {
            DownloadJson::DownJson(
                server.Url("/text"), [&done](const std::string& body) { done += !body.empty(); },
                "");
        }
        while (service->pending() > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            state.ResumeTiming();
            const auto t0 = Clock::now();
            const double cpu0 = ThreadCpuUs();
            service->Update();
            longestCpuUs = std::max(longestCpuUs, ThreadCpuUs() - cpu0);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            steps.push_back(us);
            ++frames;
        }
        answered += done;
    }
    // The longest step, and the 99th percentile, which a single preemption of this process on a
    // busy machine does not move.
    std::sort(steps.begin(), steps.end());
    double total = 0;
    for (const double us : steps) {
        total += us;
    }
    state.counters["longest_step_us"] = steps.empty() ? 0 : steps.back();
    state.counters["longest_step_cpu_us"] = longestCpuUs;
    state.counters["p99_step_us"] = steps.empty() ? 0 : steps[steps.size() * 99 / 100];
    state.counters["mean_step_us"] = steps.empty() ? 0 : total / static_cast<double>(steps.size());
    state.counters["frames_per_batch"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["answered"] =
        static_cast<double>(answered) / static_cast<double>(state.iterations());
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_HundredConcurrentTextRequests)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
