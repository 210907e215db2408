// Calls by name against a std::function call, and one frame of a large scene
// against a plain loop calling the same hooks.

#include <benchmark/benchmark.h>

#include <functional>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko::bench {
namespace {

class Counter : public ComponentOf<Counter> {
 public:
  int64_t n = 0;
  static void describe(ClassBuilder<Counter>& b) {
    b.kind("BenchCounter");
    // The benchmarks look methods up by these strings, so a name changed here must change there as
    // well.
    b.method<&Counter::Bump>("Bump");
    b.method<&Counter::Add>("Add");
  }
  void Bump() { ++n; }
  // The fraction is dropped before adding: 1.0 adds 1, 0.5 adds nothing.
  void Add(float v) { n += static_cast<int64_t>(v); }
  void onFrame() override { ++n; }
};

void StdFunctionCall(benchmark::State& state) {
  Counter c;
  std::function<void()> f = [&c] { c.Bump(); };
  // Hides the contents of f from the optimizer, which could otherwise inline the lambda and leave
  // no std::function call to measure.
  benchmark::DoNotOptimize(f);
  for (auto _ : state) {
    f();
    // Forces the new count out to memory on each pass, so the increments cannot be merged into one
    // addition.
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(c.n);
}
BENCHMARK(StdFunctionCall);

void CallByNameOneComponent(benchmark::State& state) {
  Runtime rt;
  SceneNode& n = rt.createRoot("N");
  auto& c = n.addComponent<Counter>();
  // Made outside the loop, so turning the text into a Name is not timed.
  Name bump("Bump");
  for (auto _ : state) {
    n.callByName(bump);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(c.n);
}
BENCHMARK(CallByNameOneComponent);

void ComponentCallByName(benchmark::State& state) {
  Runtime rt;
  SceneNode& n = rt.createRoot("N");
  auto& c = n.addComponent<Counter>();
  Component& base = c;
  Name bump("Bump");
  for (auto _ : state) {
    // Goes straight to the component; the difference from CallByNameOneComponent is what going
    // through the node costs.
    base.call(bump);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(c.n);
}
BENCHMARK(ComponentCallByName);

void CallByNameWithArgument(benchmark::State& state) {
  Runtime rt;
  SceneNode& n = rt.createRoot("N");
  auto& c = n.addComponent<Counter>();
  Name add("Add");
  // The argument is wrapped once, so the loop times the call and not the making of the Value.
  Value one(1.0f);
  for (auto _ : state) {
    n.callByName(add, one);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(c.n);
}
BENCHMARK(CallByNameWithArgument);

void CallByNameBroadcastFive(benchmark::State& state) {
  Runtime rt;
  SceneNode& n = rt.createRoot("N");
  // The time reported is for one callByName on a node with five components, not per component.
  for (int i = 0; i < 5; ++i) n.addComponent<Counter>();
  Name bump("Bump");
  for (auto _ : state) {
    n.callByName(bump);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CallByNameBroadcastFive);

// One frame of a scene of 1k, 10k or 100k nodes of three hooked components.
void FrameOfNodes(benchmark::State& state) {
  Runtime rt;
  SceneNode& root = rt.createRoot("Root");
  for (int64_t i = 0; i < state.range(0); ++i) {
    SceneNode& n = root.createChild("N");
    for (int k = 0; k < 3; ++k) n.addComponent<Counter>();
  }
  // One frame runs untimed, so work done only on the first frame stays out of the result.
  rt.runFrame();
  for (auto _ : state) rt.runFrame();
  // The rate is hooks per second over all iterations, and kInvert turns it into seconds per hook.
  // With 1,000 nodes there are 3,000 hooks, so a 30 us frame gives 10 ns.
  state.counters["ns_per_hook"] = benchmark::Counter(
      static_cast<double>(3 * state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameOfNodes)
    ->ArgName("nodes")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond);

// As many hooks (three a node) called straight from a vector: the floor.
void PlainHookLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Counter>> owned;
  // Base pointers, so each call below is made through Component, while owned keeps the objects
  // alive.
  std::vector<Component*> list;
  for (int64_t i = 0; i < 3 * state.range(0); ++i) {
    owned.push_back(std::make_unique<Counter>());
    list.push_back(owned.back().get());
  }
  for (auto _ : state) {
    for (Component* c : list) c->onFrame();
    benchmark::ClobberMemory();
  }
  // Worked out as in FrameOfNodes, so the two can be compared directly at the same node count.
  state.counters["ns_per_hook"] = benchmark::Counter(
      static_cast<double>(3 * state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(PlainHookLoop)
    ->ArgName("nodes")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nuko::bench
