// The frame that ends a session against the median frame of the same session, in a
// hidden 1280x720 game window (rendered, 240 simulated frames per second, no pacing),
// with a long stored history of the mode: microseconds of the median frame, of the
// ending frame, and their ratio.
//
//   BM_SessionEnd/<records>/<when>
//     records  the stored "History_Flicking" records (10, 5,000 or 100,000; 100,000 is
//              about 6 MB, over the read bound)
//     when     0: stored before the game started (the start-up sets an oversized one
//              aside); 1: written again before every session's end, as a second game on
//              the same folder would, so the session's end meets it
//
// Each iteration is one session of 0.5 s (120 frames); the ending frame writes the
// records, draws the results screen and its graph.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/platform/DesktopHost.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"

namespace {

using aimwell::Gamedatamanager;
using engine::PlayerPrefs;
using Clock = std::chrono::steady_clock;

std::string HistoryText(int records) {
  std::string text = R"({"sessions":[)";
  for (int i = 1; i <= records; ++i)
    text += (i > 1 ? "," : "") +
            (R"({"score":)" + std::to_string(1000 + i % 500) + R"(,"accuracy":50.5,"date":"01/02 03:04"})");
  return text + "]}";
}

void BM_SessionEnd(benchmark::State& state) {
  benchsupport::PrepareDisplayEnvironment();
  const int records = static_cast<int>(state.range(0));
  const bool duringPlay = state.range(1) != 0;
  const std::string dir = benchsupport::NewDataDir("aimwell-bench-end");
  const std::string history = HistoryText(records);
  PlayerPrefs::Open(dir);
  PlayerPrefs::SetString("History_Flicking", history);
  PlayerPrefs::Save();
  {
    engine::Engine engine;
    std::unique_ptr<engine::DesktopHost> host = benchsupport::OpenHiddenWindow(engine, state, 0, false);
    if (!host) return;
    const auto step = [&host] { host->RunOneFrame(1.0f / 240.0f); };
    aimwell::RegisterScenes();
    engine.LoadSceneNow(aimwell::INIT_SCENE);
    step();
    Gamedatamanager* manager = Gamedatamanager::Instance.get();
    manager->defaultGameDuration = 0.5f;
    manager->LoadGameMode(0);
    for (int i = 0; i < 10; ++i) step();  // the scene loaded, shaders compiled

    std::vector<double> frames, endings;
    for (auto _ : state) {
      if (duringPlay) {
        state.PauseTiming();
        PlayerPrefs::SetString("History_Flicking", history);
        PlayerPrefs::WaitForWrites();
        state.ResumeTiming();
      }
      manager->StartSession();
      for (int frame = 0; frame < 1000; ++frame) {
        const Clock::time_point start = Clock::now();
        step();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (manager->CurrentState() == Gamedatamanager::GameState::GameOver) {
          endings.push_back(us);
          break;
        }
        frames.push_back(us);
      }
      state.PauseTiming();
      PlayerPrefs::WaitForWrites();  // the commit is the storage thread's, not the frame's
      PlayerPrefs::DeliverCompletions();
      state.ResumeTiming();
    }
    const double median = benchsupport::Median(frames), ending = benchsupport::Median(endings);
    state.counters["median_frame_us"] = median;
    state.counters["end_frame_us"] = ending;
    state.counters["end_over_median"] = median > 0.0 ? ending / median : 0.0;
  }
  PlayerPrefs::Close();
  PlayerPrefs::DeleteAll();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SessionEnd)
    ->Args({10, 0})
    ->Args({5000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
