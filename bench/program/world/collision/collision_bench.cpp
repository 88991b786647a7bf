// TestRect on grids holding 100, 1,000 and 10,000 rectangles, side by side
// with a brute-force test of every rectangle in a flat array, on the same
// rectangles and the same tests in the same run. Reports both costs per test
// and their ratio (ours / brute force), for a grid of 64-pixel cells and for
// the one-cell grids that maps use.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/program/world/collision/brute_force.h"
#include "plugins/include/messages.h"
#include "program/world/collision/collision_grid.h"

namespace velquin {
namespace {

constexpr int32_t kArea = 2048;
constexpr int32_t kCellSize = 64;
constexpr uint32_t kCaller = 1;
constexpr int kTestsPerBatch = 64;

using Clock = std::chrono::steady_clock;

// Every object exists; the caller is of another class than the rest.
class BenchWorld : public CollisionWorld {
  public:
    bool ObjectExists(uint32_t) const override { return true; }
    const char* ClassName(uint32_t object) const override {
        return object == kCaller ? "PLAYERCLASS" : "Monster";
    }
    const char* InstanceName(uint32_t) const override { return nullptr; }
    void Send(uint32_t, const char*, int32_t, MessageValue) override { ++messages; }

    uint64_t messages = 0;
};

Rect RandomRect(std::mt19937& random, int32_t minSize, int32_t maxSize) {
    std::uniform_int_distribution<int32_t> size(minSize, maxSize);
    std::uniform_int_distribution<int32_t> position(0, kArea - maxSize);
    const int32_t left = position(random);
    const int32_t top = position(random);
    return {left, top, left + size(random), top + size(random)};
}

// The objects of a hit list, sorted: the grid lists them cell by cell, the
// brute force in filing order.
std::vector<uint32_t> SortedHits(uint32_t* list) {
    std::vector<uint32_t> hits;
    for (size_t at = 0; list != nullptr && list[at] != kCaller; ++at) {
        hits.push_back(list[at]);
    }
    std::free(list);
    std::sort(hits.begin(), hits.end());
    return hits;
}

bool SameHits(BenchWorld& world, CollisionGrid& grid, const std::vector<bench::FiledRect>& filed,
              const std::vector<Rect>& tests) {
    return std::all_of(tests.begin(), tests.end(), [&](const Rect& rect) {
        return SortedHits(grid.TestRect(world, kCaller, rect, 0)) ==
               SortedHits(bench::BruteForceTest(world, filed, kCaller, rect));
    });
}

void TestRectAgainstBruteForce(benchmark::State& state, int32_t cellSize) {
    const int count = static_cast<int>(state.range(0));
    std::mt19937 random(7);
    CollisionGrid grid(0, kArea, kArea, cellSize);
    std::vector<bench::FiledRect> filed;
    for (int i = 0; i < count; ++i) {
        const bench::FiledRect each{static_cast<uint32_t>(i + 2), RandomRect(random, 8, 32)};
        grid.AddRect(each.object, each.rect, 0);
        filed.push_back(each);
    }
    std::vector<Rect> tests;
    for (int i = 0; i < kTestsPerBatch; ++i) {
        tests.push_back(RandomRect(random, 16, 48));
    }

    BenchWorld world;
    if (!SameHits(world, grid, filed, tests)) {
        state.SkipWithError("the grid and the brute force disagree");
        return;
    }
    std::chrono::duration<double> oursTime{0};
    std::chrono::duration<double> referenceTime{0};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const Rect& rect : tests) {
            std::free(grid.TestRect(world, kCaller, rect, 0));
        }
        const auto middle = Clock::now();
        for (const Rect& rect : tests) {
            std::free(bench::BruteForceTest(world, filed, kCaller, rect));
        }
        const auto end = Clock::now();
        oursTime += middle - start;
        referenceTime += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double testsRun = static_cast<double>(state.iterations()) * kTestsPerBatch;
    state.counters["ours_ns"] = oursTime.count() / testsRun * 1e9;
    state.counters["reference_ns"] = referenceTime.count() / testsRun * 1e9;
    state.counters["ratio"] = oursTime.count() / referenceTime.count();
}

void CellGrid(benchmark::State& state) {
    TestRectAgainstBruteForce(state, kCellSize);
}
void OneCellGrid(benchmark::State& state) {
    TestRectAgainstBruteForce(state, CollisionGrid::kOneCell);
}

BENCHMARK(CellGrid)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(
    benchmark::kMicrosecond);
BENCHMARK(OneCellGrid)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velquin

BENCHMARK_MAIN();
