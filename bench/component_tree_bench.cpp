// Component tree benchmark: an owner taking 20,000 named components (as a
// loaded template's report owns every object), looking each up by name, renaming
// them and tearing the tree down; and many components asking free notification
// of one partner (as text objects of a large template do of their data set),
// at several sizes: objects/s stays flat while the work grows linearly.
#include "platform/rtl/classes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kChildren = 20000;

QString ChildName(int i) { return QString("Memo%1").arg(i + 1); }

// Creates kChildren named components under owner, as a template reader does.
void Populate(TComponent &owner) {
  for (int i = 0; i < kChildren; ++i)
    (new TComponent(&owner))->SetName(ChildName(i));
}

void BM_InsertNamed(benchmark::State &state) {
  for (auto _ : state) {
    auto owner = std::make_unique<TComponent>(nullptr);
    Populate(*owner);
    benchmark::DoNotOptimize(owner->ComponentCount());
    state.PauseTiming();
    owner.reset();
    state.ResumeTiming();
  }
  state.counters["objects/s"] = benchmark::Counter(double(kChildren), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_InsertNamed)->Unit(benchmark::kMillisecond);

void BM_FindComponent(benchmark::State &state) {
  TComponent owner(nullptr);
  Populate(owner);
  for (auto _ : state)
    for (int i = 0; i < kChildren; ++i)
      benchmark::DoNotOptimize(owner.FindComponent(ChildName(i).toLower()));
  state.counters["lookups/s"] = benchmark::Counter(double(kChildren), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FindComponent)->Unit(benchmark::kMillisecond);

void BM_Rename(benchmark::State &state) {
  TComponent owner(nullptr);
  Populate(owner);
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < kChildren; ++i)
      owner.Components(i)->SetName(QString("R%1_%2").arg(round).arg(i));
  }
  state.counters["renames/s"] = benchmark::Counter(double(kChildren), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Rename)->Unit(benchmark::kMillisecond);

// Destroying the components one by one in creation order (each leaves its owner).
void BM_RemoveInOrder(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    TComponent owner(nullptr);
    Populate(owner);
    std::vector<TComponent *> children;
    for (int i = 0; i < owner.ComponentCount(); ++i)
      children.push_back(owner.Components(i));
    state.ResumeTiming();
    for (TComponent *child : children)
      delete child;
    benchmark::DoNotOptimize(owner.ComponentCount());
  }
  state.counters["objects/s"] = benchmark::Counter(double(kChildren), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RemoveInOrder)->Unit(benchmark::kMillisecond);

// Each of n components links to one shared partner, then all are destroyed,
// the first linked first.
void BM_FreeNotificationOfOnePartner(benchmark::State &state) {
  const int count = int(state.range(0));
  for (auto _ : state) {
    TComponent partner(nullptr);
    std::vector<std::unique_ptr<TComponent>> linked;
    for (int i = 0; i < count; ++i) {
      linked.push_back(std::make_unique<TComponent>(nullptr));
      linked.back()->FreeNotification(&partner);
    }
    linked.clear();
  }
  state.counters["objects/s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FreeNotificationOfOnePartner)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
