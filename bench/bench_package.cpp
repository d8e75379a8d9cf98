// The package reader: loading (and checking) a package, and building components from it.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"

using namespace ui;

namespace {

const std::string kShowcase = std::string(PELMORA_SOURCE_ASSETS) + "/ui/Showcase";

void Fresh() {
    engine::Log::SetEcho(false);
    GRoot::ResetInstance();
    UIPackage::RemoveAllPackages();
}

void BM_LoadShowcase(benchmark::State& state) {
    Fresh();
    for (auto _ : state) {
        UIPackage::RemoveAllPackages();
        benchmark::DoNotOptimize(UIPackage::AddPackage(kShowcase));
    }
    UIPackage::RemoveAllPackages();
}
BENCHMARK(BM_LoadShowcase)->Unit(benchmark::kMicrosecond);

// One board tile, as a level makes 84 of them.
void BM_CreateTile(benchmark::State& state) {
    Fresh();
    UIPackage::AddPackage(kShowcase);
    for (auto _ : state)
        benchmark::DoNotOptimize(UIPackage::CreateObject("Showcase", "Tile"));
    UIPackage::RemoveAllPackages();
}
BENCHMARK(BM_CreateTile)->Unit(benchmark::kMicrosecond);

// The whole showcase window.
void BM_CreateMain(benchmark::State& state) {
    Fresh();
    UIPackage::AddPackage(kShowcase);
    for (auto _ : state)
        benchmark::DoNotOptimize(UIPackage::CreateObject("Showcase", "Main"));
    UIPackage::RemoveAllPackages();
    GRoot::ResetInstance();
}
BENCHMARK(BM_CreateMain)->Unit(benchmark::kMicrosecond);

}  // namespace
