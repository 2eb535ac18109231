// The grid search on a 256 x 256 grid, open and walled, against a textbook heap A* over the same
// cells in the same run (reported as the ratio game/reference), and building the grid's
// obstacle marks for 1,000 obstacles.
#include <cmath>
#include <limits>
#include <queue>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/GameTypes.h"
#include "pathfinding/AStar.h"
#include "pathfinding/GridManager.h"
#include "platform/app/PlatformTypes.h"
#include "platform/core/Engine.h"

namespace {

// Times one path query between two fixed cells near opposite corners, and one obstacle refresh, on
// a headless engine holding a single square grid. World builds the engine and grid before the
// timed loop starts, so setup is not measured. search then repeats either AStar::FindPath or
// referenceSearch on that grid. The reference takes its neighbours from the grid and its costs
// from AStar::EstimateCost, and keeps its own bookkeeping in static buffers, so calls to it must
// not overlap.
constexpr int kSize = 256;

struct World {
    // Declared before engine, which is constructed with a reference to it and must be destroyed
    // first.
    sc::Log log;
    sc::Engine engine{log};
    sc::GridManager* grid = nullptr;

    explicit World(bool walled) {
        log.setEcho(false);
        sc::installPlatform(engine);
        sc::registerGameTypes(engine.types());
        sc::GameObject& o = engine.createObject("Grid");
        // Kept inactive while the fields are filled in, so the grid's dimensions are set before it
        // is activated.
        o.setActive(false);
        grid = &o.add<sc::GridManager>();
        grid->numOfRows = grid->numOfColumns = kSize;
        grid->gridCellWidth = grid->gridCellHeight = 2;
        grid->gridCellSize = 0.9f;
        grid->groundPlane = true;
        o.setActive(true);
        // Row 16 gives r / 32 = 0 and leaves column 253 open, row 48 gives 1 and leaves column 2
        // open, and so on to row 240. A path must therefore sweep nearly the full width between
        // walls.
        if (walled) // walls across the grid every 32 rows, each with one gap at alternating ends
            for (int r = 16; r < kSize; r += 32)
                for (int c = 0; c < kSize; ++c)
                    grid->NodeAt(r, c)->isObstacle = (r / 32) % 2 ? c != 2 : c != kSize - 3;
    }
    sc::Node* at(int r, int c) { return grid->NodeAt(r, c); }
};

// The textbook A*: binary heap with lazy deletion, the same neighbours and costs.
float referenceSearch(sc::GridManager& g, sc::Node* start, sc::Node* goal) {
    const int n = g.numOfRows * g.numOfColumns;
    // Static, so later calls reuse the storage; assign still resets every cell on each call.
    static std::vector<float> best;
    static std::vector<char> closed;
    best.assign(static_cast<size_t>(n), std::numeric_limits<float>::infinity());
    closed.assign(static_cast<size_t>(n), 0);
    using Item = std::pair<float, sc::Node*>;
    // priority_queue keeps its largest item on top, so the comparison is reversed to pop the
    // lowest estimate.
    auto later = [](const Item& a, const Item& b) { return a.first > b.first; };
    std::priority_queue<Item, std::vector<Item>, decltype(later)> open(later);
    best[static_cast<size_t>(start->index)] = 0;
    open.push({sc::AStar::EstimateCost(*start, *goal), start});
    std::vector<sc::Node*> next;
    while (!open.empty()) {
        sc::Node* node = open.top().second;
        open.pop();
        // A cell is pushed again whenever its cost improves; the outdated entries surface later
        // and are dropped here.
        if (closed[static_cast<size_t>(node->index)]) continue;
        closed[static_cast<size_t>(node->index)] = 1;
        if (node == goal) return best[static_cast<size_t>(node->index)];
        next.clear();
        // Nothing here tests isObstacle, so walls affect this search only through the neighbours
        // returned.
        g.GetNeighbours(*node, next);
        for (sc::Node* m : next) {
            const float c = best[static_cast<size_t>(node->index)] + sc::AStar::EstimateCost(*node, *m);
            if (c < best[static_cast<size_t>(m->index)]) {
                best[static_cast<size_t>(m->index)] = c;
                open.push({c + sc::AStar::EstimateCost(*m, *goal), m});
            }
        }
    }
    return -1;
}

void search(benchmark::State& state, bool walled, bool reference) {
    World w(walled);
    sc::Node* start = w.at(2, 2);
    sc::Node* goal = w.at(kSize - 3, kSize - 3);
    std::vector<sc::Node*> path;
    for (auto _ : state) {
        if (reference)
            benchmark::DoNotOptimize(referenceSearch(*w.grid, start, goal));
        else
            benchmark::DoNotOptimize(sc::AStar::FindPath(*w.grid, start, goal, path));
    }
    // Read after the loop, so it reflects the list as the last FindPath left it.
    state.counters["expanded"] = reference ? 0 : static_cast<double>(sc::AStar::closedList.size());
}

void BM_SearchOpen(benchmark::State& s) { search(s, false, false); }
void BM_ReferenceOpen(benchmark::State& s) { search(s, false, true); }
void BM_SearchWalled(benchmark::State& s) { search(s, true, false); }
void BM_ReferenceWalled(benchmark::State& s) { search(s, true, true); }
BENCHMARK(BM_SearchOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWalled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceWalled)->Unit(benchmark::kMillisecond);

// Marking the cells under 1,000 obstacles tagged "Obstacle" (found by tag, then located).
void BM_DetectObstacles1000(benchmark::State& state) {
    World w(false);
    // The fixed seed repeats the same layout from run to run; cells may be drawn twice, so crates
    // can share one.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> cell(0, kSize * kSize - 1);
    for (int i = 0; i < 1000; ++i) {
        sc::GameObject& o = w.engine.createObject("Crate");
        o.tag = "Obstacle";
        const int index = cell(rng);
        o.setPosition(w.grid->GetGridCellCenter(index));
    }
    for (auto _ : state) w.grid->UpdateObstacles();
}
BENCHMARK(BM_DetectObstacles1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
