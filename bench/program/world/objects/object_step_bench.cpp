// One world step (GameObjectTable::Update) of 100, 1,000 and 10,000 objects
// whose Calc does nothing, beside a plain loop that calls the same Message
// and Calc functions over an array of the same records: the step must stay
// linear, so its cost per object is flat across the sizes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "program/world/objects/game_object_table.h"
#include "program/world/objects/message_queue.h"
#include "program/world/tables/world_tables.h"

namespace velquin {
namespace {

void EmptyCalc(GameObject*) {}

int32_t IgnoreMessage(GameObject*, const char*, int32_t, MessageValue) {
    return -1;
}

// A world of `count` records with empty handlers, made current.
class StepWorld {
  public:
    explicit StepWorld(int64_t count) {
        saved_ = CurrentWorldTables();
        CurrentWorldTables().objects = &objects_;
        CurrentWorldTables().messages = &messages_;
        CurrentWorldTables().queues = &queues_;
        for (int64_t i = 0; i < count; ++i) {
            auto record = std::make_unique<GameObject>();
            record->calc = EmptyCalc;
            record->message = IgnoreMessage;
            record->messageQueue = queues_.Add(std::make_unique<MessageQueue>());
            GameObject* raw = record.get();
            raw->handle = objects_.Add(std::move(record));
            records_.push_back(raw);
        }
    }
    ~StepWorld() { CurrentWorldTables() = saved_; }

    GameObjectTable& objects() { return objects_; }
    const std::vector<GameObject*>& records() const { return records_; }

  private:
    WorldTables saved_;
    MessageTable messages_;
    MessageQueueTable queues_;
    GameObjectTable objects_;
    std::vector<GameObject*> records_;
};

void SetPerObject(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The reference: the same two calls per record from a plain array.
void PlainLoop(const std::vector<GameObject*>& records) {
    for (GameObject* record : records) {
        record->fresh = 0;
        record->message(record, "COLLISIONRECT", 0, 0);
    }
    for (GameObject* record : records) {
        record->calc(record);
    }
    benchmark::ClobberMemory();
}

template <typename Step>
double SecondsPerRun(Step&& step, int runs) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        step();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

// Also reports the step's cost against the plain loop's, timed in the same run.
void BM_WorldStep(benchmark::State& state) {
    StepWorld world(state.range(0));
    for (auto _ : state) {
        world.objects().Update();
    }
    SetPerObject(state);
    constexpr int kRuns = 50;
    const double step = SecondsPerRun([&] { world.objects().Update(); }, kRuns);
    const double plain = SecondsPerRun([&] { PlainLoop(world.records()); }, kRuns);
    state.counters["ratio_to_plain_loop"] = step / plain;
}

void BM_PlainLoop(benchmark::State& state) {
    StepWorld world(state.range(0));
    for (auto _ : state) {
        PlainLoop(world.records());
    }
    SetPerObject(state);
}

BENCHMARK(BM_WorldStep)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlainLoop)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace velquin

BENCHMARK_MAIN();
