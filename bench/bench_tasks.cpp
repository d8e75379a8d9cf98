#include <benchmark/benchmark.h>

#include "economy/TaskCounter.h"
#include "economy/TaskMgr.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/SceneObject.h"

namespace {

// The task manager of a start, on the shipped task table, with every task holding a state.
struct Tasks {
    Tasks() {
        engine::Log::SetEcho(false);
        engine::PlatformStore::OpenInMemory();
        PlayerPrefsMgr::ResetStatics();
        TaskMgr::ResetForTests();
        loop.CreateObject("tasks").AddComponent<TaskMgr>();
    }
    ~Tasks() {
        loop.Quit();
        TaskMgr::ResetForTests();
    }
    engine::ManualClock clock;
    engine::FrameLoop loop{clock};
};

// One counted event as the game reports it (a bomb: its achievement and the day's tools).
void BM_CountOneEvent(benchmark::State& state) {
    Tasks tasks;
    for (auto _ : state) {
        TaskCounter::Complete(TaskType::USE_BOM, 1, false);
        TaskCounter::Complete(TaskType::USE_TOOLS_EVE_DAY, 1, false);
    }
}
BENCHMARK(BM_CountOneEvent);

// The event and then the save of "Task" that follows it: the whole map as JSON into the cache.
void BM_CountOneEventAndSave(benchmark::State& state) {
    Tasks tasks;
    for (auto _ : state) {
        TaskCounter::Complete(TaskType::USE_BOM, 1, false);
        TaskCounter::Complete(TaskType::USE_TOOLS_EVE_DAY, 1, false);
        TaskMgr::Save();
    }
    state.counters["bytes"] = static_cast<double>(TaskMgr::ToJson().size());
}
BENCHMARK(BM_CountOneEventAndSave);

}  // namespace
