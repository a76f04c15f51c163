// The cost of the session's measures: a headless Switching session with the simulated
// player at 240 frames per second, once with the measurer recording (Arg 1) and once
// with it switched off (Arg 0): microseconds per frame and heap allocations per quiet
// frame (no bot placed or removed in it, as SessionBench counts them).

#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "game/analysis/SessionMeasurer.h"
#include "game/analysis/SessionMeasures.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"

namespace {

using aimwell::AutoplayDriver;
using aimwell::Gamedatamanager;

void BM_SwitchingFrameMeasures(benchmark::State& state) {
  const bool measuring = state.range(0) != 0;
  engine::Engine engine;
  engine::Random::Seed(1);
  engine::HeadlessHost host(engine, 1.0f / 240.0f);
  aimwell::RegisterScenes();
  engine.LoadSceneNow(aimwell::INIT_SCENE);

  aimwell::AutoplayConfig config;
  config.mode = Gamedatamanager::TrainingMode::Switching;
  config.sessionSeconds = 1.0e6f;  // never ends while measured
  AutoplayDriver driver(config);
  for (int i = 0; i < 240 * 2 + 10; ++i) {
    driver.Tick();
    host.Step(1);
  }
  if (driver.phase() != AutoplayDriver::Phase::Playing) {
    state.SkipWithError("the session did not start");
    return;
  }
  if (!measuring) {
    if (auto* measurer = engine::FindObjectOfType<aimwell::SessionMeasurer>()) measurer->SetEnabled(false);
    aimwell::CurrentSessionMeasures().End();
  }

  long long frames = 0, quietFrames = 0, quietAllocations = 0;
  int lastKills = Gamedatamanager::Instance->TotalKills(), kills2 = lastKills;
  for (auto _ : state) {
    const std::size_t objectsBefore = engine.objectCount();
    const long long before = benchsupport::Allocations();
    driver.Tick();
    host.Step(1);
    const long long made = benchsupport::Allocations() - before;
    ++frames;
    const int kills = Gamedatamanager::Instance->TotalKills();
    if (engine.objectCount() == objectsBefore && kills == lastKills) {
      ++quietFrames;
      quietAllocations += made;
    }
    lastKills = kills2;
    kills2 = kills;
  }
  state.counters["us_per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["quiet_allocs_per_frame"] =
      quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
  state.counters["shots_detailed"] = static_cast<double>(aimwell::CurrentSessionMeasures().shots().size());
}
BENCHMARK(BM_SwitchingFrameMeasures)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
