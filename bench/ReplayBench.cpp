// Replays: the file size of one minute of play (the simulated player, every mode, at
// 60 and 240 frames per second), and how fast a replay runs headless against the live
// session it was recorded from (simulated frames per second of each).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/replay/ReplayDriver.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/SessionReplay.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"

namespace {

using aimwell::Gamedatamanager;
using Mode = Gamedatamanager::TrainingMode;
using Clock = std::chrono::steady_clock;

void BM_ReplayMinute(benchmark::State& state) {
  const auto mode = static_cast<Mode>(state.range(0));
  const int hz = static_cast<int>(state.range(1));
  double liveFps = 0.0, replayFps = 0.0, bytes = 0.0;
  bool matched = true;
  for (auto _ : state) {
    engine::Engine engine;
    engine::Random::Seed(3);
    engine::HeadlessHost host(engine, 1.0f / static_cast<float>(hz));
    aimwell::RegisterScenes();
    engine.LoadSceneNow(aimwell::INIT_SCENE);
    host.Step(1);

    aimwell::AutoplayConfig config;
    config.mode = mode;
    config.sessionSeconds = 60.0f;
    aimwell::AutoplayDriver live(config);
    long long liveFrames = 0;
    auto t0 = Clock::now();
    while (!live.finished()) {
      live.Tick();
      if (live.finished()) break;
      host.Step(1);
      ++liveFrames;
    }
    const double liveSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const aimwell::SessionReplayData* recording = aimwell::SessionReplay::Get().lastRecording();
    if (!recording) {
      state.SkipWithError("no recording");
      return;
    }
    bytes = static_cast<double>(aimwell::EncodeReplay(*recording, {}).size());

    aimwell::ReplayDriver replay(*recording);
    long long replayFrames = 0;
    t0 = Clock::now();
    while (!replay.finished()) {
      replay.Tick();
      if (replay.finished()) break;
      host.SetFrameTime(replay.NextFrameTime(1.0f / static_cast<float>(hz)));
      host.Step(1);
      ++replayFrames;
    }
    const double replaySeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    matched = matched && replay.matched();
    liveFps = static_cast<double>(liveFrames) / liveSeconds;
    replayFps = static_cast<double>(replayFrames) / replaySeconds;
  }
  state.counters["file_KB_per_minute"] = bytes / 1024.0;
  state.counters["live_frames_per_s"] = liveFps;
  state.counters["replay_frames_per_s"] = replayFps;
  state.counters["matched"] = matched ? 1.0 : 0.0;
}
BENCHMARK(BM_ReplayMinute)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {60, 240}})
    ->ArgNames({"mode", "hz"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A person's minute at 240 Hz: the view moves every frame by sub-pixel amounts, the
// measured frame times jitter, the stick is held; every float differs from the last.
void BM_ReplayNoisyMinute(benchmark::State& state) {
  engine::RandomStream rng(9);
  aimwell::SessionReplayData replay;
  float yaw = 0.0f, pitch = 0.0f;
  for (int i = 0; i < 240 * 60; ++i) {
    yaw += rng.Range(-0.8f, 0.8f);
    pitch += rng.Range(-0.3f, 0.3f);
    replay.frames.push_back({1.0f / 240.0f + rng.Range(-2e-4f, 2e-4f), yaw, pitch, {rng.Range(-1.0f, 1.0f), 0.0f}});
    if (i % 40 == 0) replay.events.push_back({static_cast<std::uint32_t>(i), aimwell::ReplayEventKind::FireDown});
  }
  std::size_t bytes = 0;
  for (auto _ : state) bytes = aimwell::EncodeReplay(replay, {}).size();
  state.counters["file_KB_per_minute"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_ReplayNoisyMinute)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
