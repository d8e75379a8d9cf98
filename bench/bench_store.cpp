#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/PlayerPrefsMgr.h"
#include "foundation/Serialization.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"

// The tests' temporary folder serves the benchmarks too.
#include "../tests/support/TempDir.h"

namespace {

struct Tile {
    int big, img, x, y, bom, max;
};

void WriteJson(JsonWriter& w, const Tile& t) {
    w.BeginObject();
    w.Member("_BigImgIndex", t.big);
    w.Member("_ImgIndex", t.img);
    w.Member("X", t.x);
    w.Member("Y", t.y);
    w.Member("_BomTime", t.bom);
    w.Member("_maxtime", t.max);
    w.EndObject();
}

// The same tile through the library's own writer, for comparison.
struct LibraryTile {
    Tile t;
};

void to_json(Json& j, const LibraryTile& lt) {
    const Tile& t = lt.t;
    j = Json::object();
    j["_BigImgIndex"] = t.big;
    j["_ImgIndex"] = t.img;
    j["X"] = t.x;
    j["Y"] = t.y;
    j["_BomTime"] = t.bom;
    j["_maxtime"] = t.max;
}

// A full 7 x 12 board as the level logic saves it.
std::string BoardJson(int salt) {
    std::vector<Tile> tiles;
    for (int y = 1; y <= 12; ++y) {
        for (int x = 1; x <= 7; ++x) {
            tiles.push_back({salt % 23, (x * 12 + y) % 21, x, y, 0, 0});
        }
    }
    return ListToJson(tiles);
}

// One flush of what a period of play typically leaves dirty: 20 ints and 5 strings, one of them
// the saved board of 84 tiles, written as one transaction to the file store.
void BM_FlushTypicalBatch(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const testsupport::TempDir dir("bench");
    engine::PlatformStore::Open(dir.path());
    PlayerPrefsMgr::ResetStatics();
    std::vector<std::string> ints;
    for (int i = 0; i < 20; ++i) {
        ints.push_back("IntKey" + std::to_string(i));
    }
    const std::vector<std::string> boards = {BoardJson(1), BoardJson(2)};
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (const std::string& k : ints) {
            PlayerPrefsMgr::SetInt(k, round);
        }
        PlayerPrefsMgr::SetString("BoxData", boards[round % 2]);
        PlayerPrefsMgr::SetString("Task", R"({"keys":[1,2],"values":[]})");
        PlayerPrefsMgr::SetString("LvStatus", "{\"target\":[1,1,0,0,0,0,0,0,0,0,0,0]}");
        PlayerPrefsMgr::SetString("LvClose", "{\"target\":[]}");
        PlayerPrefsMgr::SetString("lge", round % 2 ? "English" : "French");
        state.ResumeTiming();
        if (!PlayerPrefsMgr::Flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    state.counters["board_bytes"] = static_cast<double>(boards[0].size());
    PlayerPrefsMgr::ResetStatics();
    engine::PlatformStore::OpenInMemory();
}
BENCHMARK(BM_FlushTypicalBatch)->Unit(benchmark::kMicrosecond);

// A read of a warm key, as the coin display and the tool badges do every refresh.
void BM_CachedGetInt(benchmark::State& state) {
    engine::PlatformStore::OpenInMemory();
    PlayerPrefsMgr::ResetStatics();
    PlayerPrefsMgr::SetInt("MyDataCoinNum", 480);
    const std::string key = "MyDataCoinNum";
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayerPrefsMgr::GetInt(key, 0));
    }
    PlayerPrefsMgr::ResetStatics();
}
BENCHMARK(BM_CachedGetInt);

// Writing the saved board's text, which the level logic does after every move.
template <class T>
void BM_BoardToJson(benchmark::State& state) {
    std::vector<T> tiles;
    for (int i = 0; i < 84; ++i) {
        const Tile tile{3, i % 21, i % 7 + 1, i / 7 + 1, 0, 0};
        if constexpr (std::is_same_v<T, Tile>) {
            tiles.push_back(tile);
        } else {
            tiles.push_back({tile});
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ListToJson(tiles));
    }
}
BENCHMARK(BM_BoardToJson<LibraryTile>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardToJson<Tile>)->Unit(benchmark::kMicrosecond);

}  // namespace
