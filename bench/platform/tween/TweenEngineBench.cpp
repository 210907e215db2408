// One frame of 10,000 running float tweens, each calling back a component by
// name, beside an independent tweening library stepping as many tweens with a
// step callback and a plain loop writing through std::function (the floor).
// The same three again with no callback at all, and the engine's two again
// while a node goes inactive every frame. Also counts the allocations of
// starting a tween and of a running frame.

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenEngine.h"

// The replacement operators pair malloc with free throughout; GCC sees only
// the free beside a new-expression once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Counted only while the allocation benchmark runs, so that no other figure
// of the binary pays for it.
std::atomic<bool> gCounting{false};
std::atomic<int64_t> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) [[unlikely]]
    gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace nuko::bench {
namespace {

constexpr int kTweens = 10'000;

class Fader : public ComponentOf<Fader> {
 public:
  float alpha = 0;
  static void describe(ClassBuilder<Fader>& b) {
    b.kind("BenchFader");
    b.method<&Fader::onUpdate>("BenchFader_onupdatetween");
  }
  void onUpdate(float v) { alpha = v; }
};

TweenParams fadeRequest(SceneNode& node, bool withCallback = true) {
  TweenParams r;
  r.set("from", 0.0f).set("to", 1.0f).set("time", 1e6).set("easeType", "easeInOutQuad");
  if (withCallback) r.set("onUpdate", "BenchFader_onupdatetween").set("onUpdateTarget", node);
  return r;
}

void perStep(benchmark::State& state) {
  state.counters["ns_per_step"] = benchmark::Counter(
      kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void TweenEngineStepFloatTweens(benchmark::State& state) {
  const bool withCallback = state.range(0) != 0;
  Runtime rt;
  auto& engine = rt.system<TweenEngine>();
  engine.reserve(kTweens);
  std::vector<Fader*> faders;
  for (int i = 0; i < kTweens; ++i) {
    SceneNode& n = rt.createRoot("N");
    faders.push_back(&n.addComponent<Fader>());
    engine.startValueTween(n, fadeRequest(n, withCallback));
  }
  rt.runFrame();  // the tweens start; the clock has a frame's delta from here
  for (auto _ : state) {
    engine.update(rt);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(faders[kTweens / 2]->alpha);
  perStep(state);
}
BENCHMARK(TweenEngineStepFloatTweens)->ArgName("callback")->Arg(1)->Arg(0);

// The same while some other node goes inactive every frame, as a scene's
// buttons and panels do: steps without a callback then look at their nodes.
void TweenEngineStepFloatTweensWhileANodeGoesInactive(benchmark::State& state) {
  const bool withCallback = state.range(0) != 0;
  Runtime rt;
  auto& engine = rt.system<TweenEngine>();
  engine.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    SceneNode& n = rt.createRoot("N");
    n.addComponent<Fader>();
    engine.startValueTween(n, fadeRequest(n, withCallback));
  }
  SceneNode& panel = rt.createRoot("Panel");
  rt.runFrame();
  for (auto _ : state) {
    panel.setActive(false);
    panel.setActive(true);
    engine.update(rt);
    benchmark::ClobberMemory();
  }
  perStep(state);
}
BENCHMARK(TweenEngineStepFloatTweensWhileANodeGoesInactive)->ArgName("callback")->Arg(1)->Arg(0);

void TweenyStepFloatTweens(benchmark::State& state) {
  const bool withCallback = state.range(0) != 0;
  std::vector<Fader> faders(kTweens);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    Fader* f = &faders[i];
    auto t = tweeny::from(0.0f).to(1.0f).during(1'000'000'000).via(tweeny::easing::quadraticInOut);
    if (withCallback) {
      t.onStep([f](float v) {
        f->onUpdate(v);
        return false;
      });
    }
    tweens.push_back(std::move(t));
  }
  std::vector<float> values(kTweens);
  for (auto _ : state) {
    if (withCallback) {
      for (auto& t : tweens) t.step(16);
    } else {
      for (size_t i = 0; i < tweens.size(); ++i) values[i] = tweens[i].step(16);
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(values[kTweens / 2]);
  benchmark::DoNotOptimize(faders[kTweens / 2].alpha);
  perStep(state);
}
BENCHMARK(TweenyStepFloatTweens)->ArgName("callback")->Arg(1)->Arg(0);

void PlainLoopStepFloatTweens(benchmark::State& state) {
  const bool withCallback = state.range(0) != 0;
  struct Plain {
    float from, to, elapsed, duration, value;
    std::function<void(float)> set;
  };
  std::vector<Fader> faders(kTweens);
  std::vector<Plain> tweens;
  tweens.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    Fader* f = &faders[i];
    tweens.push_back({0, 1, 0, 1e6f, 0, [f](float v) { f->onUpdate(v); }});
  }
  for (auto _ : state) {
    for (auto& t : tweens) {
      t.elapsed += 0.016f;
      float p = easing::inOutQuad(t.elapsed / t.duration);
      t.value = t.from + (t.to - t.from) * p;
      if (withCallback) t.set(t.value);
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(tweens[kTweens / 2].value);
  benchmark::DoNotOptimize(faders[kTweens / 2].alpha);
  perStep(state);
}
BENCHMARK(PlainLoopStepFloatTweens)->ArgName("callback")->Arg(1)->Arg(0);

// Starting allocates at most once (here none: the list has room and the
// request is built beforehand); a running frame allocates nothing.
void TweenEngineAllocations(benchmark::State& state) {
  Runtime rt;
  auto& engine = rt.system<TweenEngine>();
  SceneNode& n = rt.createRoot("N");
  n.addComponent<Fader>();
  TweenParams request = fadeRequest(n);
  int64_t starts = 0;
  int64_t startAllocations = 0;
  int64_t frameAllocations = 0;
  gCounting = true;
  for (auto _ : state) {
    state.PauseTiming();
    engine.stopTweens(n);
    engine.reserve(64);
    state.ResumeTiming();
    int64_t before = gAllocations.load();
    for (int i = 0; i < 32; ++i) engine.startValueTween(n, request);
    startAllocations += gAllocations.load() - before;
    starts += 32;
    before = gAllocations.load();
    engine.update(rt);
    frameAllocations += gAllocations.load() - before;
  }
  gCounting = false;
  state.counters["allocs_per_start"] = static_cast<double>(startAllocations) / starts;
  state.counters["allocs_per_frame"] =
      static_cast<double>(frameAllocations) / static_cast<double>(state.iterations());
}
BENCHMARK(TweenEngineAllocations);

}  // namespace
}  // namespace nuko::bench
