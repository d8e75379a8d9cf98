// Link search speed. Each benchmark also reports the heap allocations made per iteration once
// the search grid exists ("allocs"), counted by the replaced global operator new below.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"
#include "puzzle/LLLBox.h"
#include "puzzle/LLLookLogic.h"
#include "puzzle/Point.h"

namespace {
// Counts calls in the whole process, not only those of the link search. Nothing resets it, so each
// benchmark notes its value just before the timed loop and reports the difference.
long long g_allocations = 0;
}

// The replacements pair malloc with free; the compiler cannot see that and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would look like a failed allocation here. Asking for one
    // byte keeps the rule that operator new gives a non-null pointer for size zero.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwarding to the scalar form raises the counter once per array; counting here as well would
    // count each array twice.
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The compiler may pick the sized forms by itself, so they are replaced too. The size is not
// needed, because free takes only the pointer.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Tile {
    int x;
    int y;
    int picture;
};

class Board {
  public:
    // Builds a position straight from a tile list. The boxes keep the order of the list, so a
    // benchmark can name a tile by its index in logic._Box.
    Board(int width, int height, const std::vector<Tile>& tiles) {
        logic._MaxWidth = static_cast<std::uint8_t>(width);
        logic._MaxHeight = static_cast<std::uint8_t>(height);
        for (const Tile& t : tiles) {
            tiles_.push_back(std::make_unique<LLLBox>());
            logic._Box.push_back(tiles_.back()->SetValue(1, t.picture, t.x, t.y));
        }
    }
    // Every pair of equal pictures, in the order DrawLine tries them.
    std::vector<std::pair<LLLBox*, LLLBox*>> Pairs() const {
        std::vector<std::pair<LLLBox*, LLLBox*>> pairs;
        const auto& box = logic._Box;
        for (std::size_t i = 0; i < box.size(); ++i) {
            // Starting at i + 1 gives each unordered pair once and never pairs a box with itself.
            // Four tiles of one picture make 6 pairs, so 21 pictures make 126.
            for (std::size_t j = i + 1; j < box.size(); ++j) {
                if (box[i]->_ImgIndex == box[j]->_ImgIndex) {
                    pairs.emplace_back(box[i], box[j]);
                }
            }
        }
        return pairs;
    }

    LLLookLogic logic;

  private:
    // Owns the boxes, while logic._Box holds plain pointers. Each box has its own heap block, so
    // its address stays the same when this vector grows.
    std::vector<std::unique_ptr<LLLBox>> tiles_;
};

// A dealt 7 x 12 board: 21 pictures on four tiles each, shuffled.
std::vector<Tile> Dealt7x12() {
    std::vector<int> pictures;
    for (int k = 0; k < 84; ++k) {
        // Integer division gives 0, 0, 0, 0, 1 and so on up to 20, four of each, which fills the
        // 84 cells.
        pictures.push_back(k / 4);
    }
    // The fixed seed deals the same board on every run, so timings can be compared.
    engine::RandomGenerator random(7);
    // A Fisher-Yates shuffle from the back. The bound i + 1 relies on Range leaving out its upper
    // end: for i = 83 a result of 84 would lie past the last element.
    for (std::size_t i = pictures.size() - 1; i > 0; --i) {
        std::swap(pictures[i],
                  pictures[static_cast<std::size_t>(random.Range(0, static_cast<int>(i) + 1))]);
    }
    std::vector<Tile> tiles;
    for (int x = 1; x <= 7; ++x) {
        for (int y = 1; y <= 12; ++y) {
            // The index is worked out before push_back runs, so the size is still the number of
            // tiles placed so far: 0 for the first tile, 83 for the last.
            tiles.push_back({x, y, pictures[tiles.size()]});
        }
    }
    return tiles;
}

// A full 7 x 12 board, 21 pictures on four tiles each, where no pair links: equal pictures
// never touch and never share a side of the board. All 126 pairs are searched.
std::vector<Tile> FullUnlinkable7x12() {
    std::vector<Tile> tiles;
    for (int x = 1; x <= 7; ++x) {
        for (int y = 1; y <= 12; ++y) {
            // The row within a band of three picks the group 0-6, 7-13 or 14-20, and each band
            // shifts the group by one column. Picture 0 lands on (1,1), (7,4), (6,7) and (5,10):
            // four different columns, with rows three apart.
            tiles.push_back({x, y, (x - 1 + (y - 1) / 3) % 7 + 7 * ((y - 1) % 3)});
        }
    }
    return tiles;
}

// 24 tiles on 7 x 12: four tiles walled in by four others, each with a partner of its picture
// out in the open, listed first so that every search walks the long open lines from it.
std::vector<Tile> SparseUnlinkable7x12() {
    std::vector<Tile> tiles{{4, 1, 0}, {4, 6, 1}, {4, 12, 2}, {1, 7, 3}};
    const int centres[4][2] = {{2, 3}, {6, 3}, {2, 9}, {6, 9}};
    // Numbers from 100 up are used once each, so the walls form no pairs. Only pictures 0 to 3
    // occur twice, which leaves exactly four pairs to search.
    int unique = 100;
    for (int k = 0; k < 4; ++k) {
        const int x = centres[k][0];
        const int y = centres[k][1];
        tiles.push_back({x, y, k});
        const int arms[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& arm : arms) {
            tiles.push_back({arm[0], arm[1], unique++});
        }
    }
    return tiles;
}

// Times one GetLinePoint call per iteration, going round the pairs, so the result is an average
// over the board. The tile list must hold at least one equal pair, because pairs[next] is read
// without a check.
void CornerSearchPerPair(benchmark::State& state, const std::vector<Tile>& tiles) {
    Board board(7, 12, tiles);
    const auto pairs = board.Pairs();
    std::vector<Point*> points;
    // Reserved before counting starts, so filling up to 64 entries does not make this vector
    // allocate inside the timed loop.
    points.reserve(64);
    int linked = 0;
    // This untimed pass has two uses: it makes the search grid exist before allocations are
    // counted, and it finds how many of the pairs link.
    for (const auto& pair : pairs) {
        linked += board.logic.GetLinePoint(pair.first, pair.second, points, false) ? 1 : 0;
    }
    std::size_t next = 0;
    const long long before = g_allocations;
    for (auto _ : state) {
        const auto& pair = pairs[next];
        benchmark::DoNotOptimize(board.logic.GetLinePoint(pair.first, pair.second, points, false));
        next = next + 1 == pairs.size() ? 0 : next + 1;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["linked"] = linked;
}

void DrawLineNoPair(benchmark::State& state, const std::vector<Tile>& tiles) {
    Board board(7, 12, tiles);
    std::vector<Point*> points;
    points.reserve(64);
    // Only a board without a link makes DrawLine go through all pairs, so any other board is
    // refused. The same call also warms up the grid before the count begins.
    if (board.logic.DrawLine(points)) {
        state.SkipWithError("the board has a linkable pair");
        return;
    }
    const long long before = g_allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.logic.DrawLine(points));
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations - before),
                                                  benchmark::Counter::kAvgIterations);
    // Pairs() allocates, so it is called only after the allocation difference has been taken.
    state.counters["pairs"] = static_cast<double>(board.Pairs().size());
}

void BM_CornerSearchPerPair_Full7x12(benchmark::State& state) {
    CornerSearchPerPair(state, Dealt7x12());
}
void BM_CornerSearchPerPair_FullUnlinkable7x12(benchmark::State& state) {
    CornerSearchPerPair(state, FullUnlinkable7x12());
}
void BM_CornerSearchPerPair_SparseUnlinkable7x12(benchmark::State& state) {
    CornerSearchPerPair(state, SparseUnlinkable7x12());
}
void BM_DrawLineNoPair_Full7x12(benchmark::State& state) {
    // The dealt board is no use here, since DrawLineNoPair gives up on a board with a linkable
    // pair.
    DrawLineNoPair(state, FullUnlinkable7x12());
}
void BM_DrawLineNoPair_Sparse7x12(benchmark::State& state) {
    DrawLineNoPair(state, SparseUnlinkable7x12());
}

void BM_GridSearch_TutorialBlock(benchmark::State& state) {
    // A two by two block in which boxes 1 and 2, at (4,6) and (3,7), share picture 8 and touch
    // only at a corner. The other two pictures differ, so this is the only pair.
    Board board(5, 8, {{3, 6, 7}, {4, 6, 8}, {3, 7, 8}, {4, 7, 9}});
    std::vector<Point*> points;
    points.reserve(64);
    // An uncounted first call, so that the grid is there before the snapshot is taken.
    board.logic.GetLinePoint(board.logic._Box[1], board.logic._Box[2], points, true);
    const long long before = g_allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            board.logic.GetLinePoint(board.logic._Box[1], board.logic._Box[2], points, true));
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations - before),
                                                  benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_CornerSearchPerPair_Full7x12);
BENCHMARK(BM_CornerSearchPerPair_FullUnlinkable7x12);
BENCHMARK(BM_CornerSearchPerPair_SparseUnlinkable7x12);
BENCHMARK(BM_DrawLineNoPair_Full7x12);
BENCHMARK(BM_DrawLineNoPair_Sparse7x12);
BENCHMARK(BM_GridSearch_TutorialBlock);
