// A headless Switching session with the simulated player at 240 frames per second:
// simulated frames per second, microseconds per frame, and heap allocations per frame
// in steady play. A kill marks its bot (a component is added) and a frame later a new
// bot is copied from the template, which allocates; the "quiet" figures count only the
// frames without a kill in this or the previous frame (so no bot is placed) and without
// a bot removed.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessHost.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"

namespace {

using aimwell::AutoplayDriver;
using aimwell::Gamedatamanager;

void BM_SwitchingSession240Hz(benchmark::State& state) {
  engine::Engine engine;
  engine::Random::Seed(1);
  engine::HeadlessHost host(engine, 1.0f / 240.0f);
  aimwell::RegisterScenes();
  engine.LoadSceneNow(aimwell::INIT_SCENE);

  aimwell::AutoplayConfig config;
  config.mode = aimwell::TrainingMode::Switching;
  config.skill = 0.8f;
  config.sessionSeconds = 1.0e6f;  // never ends while measured
  AutoplayDriver driver(config);
  // Into the session, then two seconds of play so pools and buffers have grown.
  for (int i = 0; i < 240 * 2 + 10; ++i) {
    driver.Tick();
    host.Step(1);
  }
  if (driver.phase() != AutoplayDriver::Phase::Playing) {
    state.SkipWithError("the session did not start");
    return;
  }

  long long frames = 0, allocations = 0, quietFrames = 0, quietAllocations = 0, allocatingQuietFrames = 0;
  int killsBeforeLastFrame = Gamedatamanager::Instance->TotalKills();
  int killsAfterLastFrame = killsBeforeLastFrame;
  for (auto _ : state) {
    const std::size_t objectsBefore = engine.objectCount();
    const long long before = benchsupport::Allocations();
    driver.Tick();
    host.Step(1);
    const long long made = benchsupport::Allocations() - before;
    ++frames;
    allocations += made;
    const int kills = Gamedatamanager::Instance->TotalKills();
    const bool quiet = engine.objectCount() == objectsBefore && kills == killsBeforeLastFrame;
    killsBeforeLastFrame = killsAfterLastFrame;
    killsAfterLastFrame = kills;
    if (quiet) {
      ++quietFrames;
      quietAllocations += made;
      allocatingQuietFrames += made > 0 ? 1 : 0;
    }
  }
  const Gamedatamanager& gm = *Gamedatamanager::Instance;
  state.SetItemsProcessed(frames);
  state.counters["us_per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["quiet_allocs_per_frame"] =
      quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
  state.counters["allocating_quiet_frames"] = static_cast<double>(allocatingQuietFrames);
  state.counters["kills"] = gm.TotalKills();
}
BENCHMARK(BM_SwitchingSession240Hz)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
