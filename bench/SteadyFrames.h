#pragma once
// The steady frames of a headless scene, as the UI benchmarks time them: two seconds of
// warm-up (buffers and caches reach their steady size), then one host step and one
// overlay build (the quads a renderer would draw) per iteration, with the heap
// allocations per frame as the counter "allocs/frame".

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/render/Draw2D.h"

namespace benchsupport {

inline void SteadyOverlayFrames(benchmark::State& state, engine::HeadlessHost& host, int width = 1280,
                                int height = 720) {
  for (int i = 0; i < 120; ++i) {
    host.Step();
    engine::Overlay2D::Get().Build(width, height);
  }
  long long allocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    const long long before = Allocations();
    host.Step();
    benchmark::DoNotOptimize(engine::Overlay2D::Get().Build(width, height).size());
    allocations += Allocations() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
}

}  // namespace benchsupport
