// The engine's frame with 1,000 objects of 3 components each: time per component
// update and heap allocations per steady-state frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/HeadlessHost.h"

namespace {
using namespace engine;

class Spin : public Component {
 public:
  float angle = 0.0f;
  void Update() override {
    angle += 90.0f * Time::deltaTime();
    transform().SetLocalRotation(Rotation::Euler(0, angle, 0));
  }
};
class Bob : public Component {
 public:
  float t = 0.0f;
  void Update() override {
    t += Time::deltaTime();
    Vec3 p = transform().localPosition();
    p.y = std::sin(t);
    transform().SetLocalPosition(p);
  }
};
// Its coroutine never finishes, so each frame resumes it as well as calling LateUpdate, yet the
// figures count this as one component.
class Ticker : public Component {
 public:
  int ticks = 0;
  CoroutineHandle routine;
  void Start() override { routine = StartCoroutine(Tick()); }
  Coroutine Tick() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
  // Makes the count observable, so the compiler cannot drop the increments as unused work.
  void LateUpdate() override { benchmark::DoNotOptimize(ticks); }
};

void BM_FrameLoop(benchmark::State& state) {
  Engine engine;
  HeadlessHost host(engine, 1.0f / 240.0f);
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) {
    GameObject* g = GameObject::Create("object");
    g->AddComponent<Spin>();
    g->AddComponent<Bob>();
    g->AddComponent<Ticker>();
  }
  // Must stay ahead of the two baselines below, or first-frame allocations would be averaged into
  // the steady-frame figure.
  host.Step(10);  // Start, routines and pools settle
  long long frames = 0;
  long long before = benchsupport::Allocations();
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    host.Step(1);
    ++frames;
  }
  double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  // Read before the counters are filled in, because inserting into that map can allocate on this
  // same thread.
  long long allocs = benchsupport::Allocations() - before;
  state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  // The 3 must match the AddComponent calls per object: with 1000 objects, a frame of 300,000 ns
  // gives 300,000 / 3,000 = 100 ns.
  state.counters["ns/component"] = ns / (static_cast<double>(frames) * objects * 3);
}
// The argument arrives as state.range(0), the object count.
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
