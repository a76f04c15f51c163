// Frame pacing of a scripted session in a window, the way a player runs the game: the
// simulated player plays one session (60 s, or AIMWELL_PACING_SECONDS) of Flicking at
// a frame cap of range(0) fps, then the results stay up for RESULTS_SECONDS.
// Counters:
//   mean_ms, low1_fps (the mean of the slowest 1% frame intervals, as fps), max_ms:
//     frame-to-frame intervals while the session plays;
//   median_work_ms: the median frame's own work (events, frame, swap, glFinish; not
//     the wait of a swap held for its present time);
//   session_end_ms / first_shot_ms and their x_median ratios: the frame that ends the
//     session and the frame of the first shot;
//   results_cores: CPU time of the whole process (every thread) per wall second while
//     the results are up, whose cap is the display's refresh (60 without one);
//     still_cores: the same from STILL_AFTER_SECONDS on, once nothing moves;
//   slide_in_max_x_median: the costliest frame of the results' first SLIDE_IN_SECONDS
//     (the panel sliding in over the frozen 3D view) against the median playing frame;
//     slide_in_rest_max_x_median: the same without the session's last frame (the
//     panel's own frames, apart from the work of ending the session).
// range(2) = 1 paces by present time (the host's default), 0 by frame start, for the
// one against the other in one run.
// With range(1) = 1 (uncapped) every playing frame is followed by a bare clear-and-swap
// (colour and depth) in the same window, timed the same way: bare_ms (median) and
// work_x_bare, the real game's mid-session frame against it, side by side in one run.
//
// Run with SDL_VIDEODRIVER=offscreen (set here when unset) and SDL_AUDIODRIVER=dummy.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BareFrame.h"
#include "BenchSupport.h"
#include "engine/core/Engine.h"
#include "engine/platform/DesktopHost.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr double RESULTS_SECONDS = 5.0;
constexpr double STILL_AFTER_SECONDS = 1.0;
constexpr double SLIDE_IN_SECONDS = 0.3;

std::string DataDir() {
  static const std::string dir = benchsupport::NewDataDir("aimwell-pacing");
  return dir;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Counters of presented-frame intervals (seconds) at a cap of `cap` fps (0: none):
// mean_ms, low1_fps (the mean of the slowest 1% as fps), max_ms and, when capped,
// low1_x_cap and over_1_5x_pct (intervals longer than 1.5 periods, percent).
void IntervalCounters(benchmark::State& state, const std::vector<double>& intervals, int cap) {
  if (intervals.empty()) return;
  std::vector<double> sorted = intervals;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  const std::size_t slowest = std::max<std::size_t>(sorted.size() / 100, 1);
  double sum = 0.0, slowSum = 0.0;
  for (double i : intervals) sum += i;
  for (std::size_t i = 0; i < slowest; ++i) slowSum += sorted[i];
  const double low1 = static_cast<double>(slowest) / slowSum;
  state.counters["frames"] = static_cast<double>(intervals.size());
  state.counters["mean_ms"] = sum / static_cast<double>(intervals.size()) * 1000.0;
  state.counters["low1_fps"] = low1;
  state.counters["max_ms"] = sorted.front() * 1000.0;
  if (cap > 0) {
    const double limit = 1.5 / cap;
    const auto over = std::count_if(intervals.begin(), intervals.end(), [&](double i) { return i > limit; });
    state.counters["low1_x_cap"] = low1 / cap;
    state.counters["over_1_5x_pct"] = 100.0 * static_cast<double>(over) / static_cast<double>(intervals.size());
  }
}

// A bare clear-and-swap in the game's window, after whatever state its frame left.
void BareFrame(engine::DesktopHost& host) {
  benchsupport::ClearLikeAFrame(host.drawableWidth(), host.drawableHeight(), false);
  SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
  glFinish();
}

void BM_ScriptedSessionPacing(benchmark::State& state) {
  benchsupport::PrepareDisplayEnvironment();
  const char* secondsEnv = std::getenv("AIMWELL_PACING_SECONDS");
  const float sessionSeconds = secondsEnv ? static_cast<float>(std::atof(secondsEnv)) : 60.0f;
  const bool interleaveBare = state.range(1) != 0;
  for (auto _ : state) {
    engine::Engine engine;
    engine::PlayerPrefs::Open(DataDir());
    aimwell::RegisterScenes();
    engine.LoadSceneNow(aimwell::INIT_SCENE);
    std::unique_ptr<engine::DesktopHost> window =
        benchsupport::OpenHiddenWindow(engine, state, static_cast<int>(state.range(0)), false, state.range(2) != 0);
    if (!window) return;
    engine::DesktopHost& host = *window;
    // AIMWELL_KEEP_FROZEN_VIEWS=1 or 0 overrides the renderer's choice for this rasteriser.
    if (const char* keep = std::getenv("AIMWELL_KEEP_FROZEN_VIEWS"))
      if (engine::Renderer* r = engine.FindService<engine::Renderer>()) r->SetKeepFrozenViews(keep[0] == '1');
    host.stillScreen = [] { return !aimwell::Gamedatamanager::IsSessionPlaying(); };

    aimwell::AutoplayConfig config;
    config.sessionSeconds = sessionSeconds;
    aimwell::AutoplayDriver driver(config);

    std::vector<double> intervals, work, bares;
    intervals.reserve(20000);
    work.reserve(20000);
    bares.reserve(interleaveBare ? 100000 : 0);
    Clock::time_point frameStart{}, lastEnd{};
    bool wasPlaying = false, ended = false;
    double sessionEnd = 0.0, firstShot = 0.0;
    Clock::time_point resultsStart{};
    double resultsCpuStart = 0.0, resultsCores = 0.0, stillCpuStart = -1.0, stillCores = 0.0, slideInMax = 0.0,
           slideInRestMax = 0.0;
    host.beforeFrame = [&](float) {
      frameStart = Clock::now();
      if (!driver.finished()) driver.Tick();
    };
    host.afterFrame = [&] {
      glFinish();
      const Clock::time_point end = Clock::now();
      // The frame's own work: a paced frame's held swap is waiting, not work.
      const double took = Seconds(end - frameStart) - static_cast<double>(host.lastSwapHoldSeconds());
      const auto& gm = aimwell::Gamedatamanager::Instance;
      const bool playing = aimwell::Gamedatamanager::IsSessionPlaying();
      if (playing && wasPlaying) {
        intervals.push_back(Seconds(end - lastEnd));
        work.push_back(took);
        if (firstShot == 0.0 && gm && gm->TotalShots() > 0) firstShot = took;
        if (interleaveBare) {
          const Clock::time_point bareStart = Clock::now();
          BareFrame(host);
          bares.push_back(Seconds(Clock::now() - bareStart));
        }
      }
      const bool lastFrame = wasPlaying && !playing && !ended;
      if (lastFrame) {
        ended = true;
        sessionEnd = took;
        resultsStart = end;
        resultsCpuStart = benchsupport::ProcessCpuSeconds();
      }
      if (ended && Seconds(end - resultsStart) < SLIDE_IN_SECONDS) {
        slideInMax = std::max(slideInMax, took);
        if (!lastFrame) slideInRestMax = std::max(slideInRestMax, took);
      }
      if (ended && stillCpuStart < 0.0 && Seconds(end - resultsStart) >= STILL_AFTER_SECONDS)
        stillCpuStart = benchsupport::ProcessCpuSeconds();
      if (ended && Seconds(end - resultsStart) >= RESULTS_SECONDS) {
        const double cpu = benchsupport::ProcessCpuSeconds();
        resultsCores = (cpu - resultsCpuStart) / Seconds(end - resultsStart);
        stillCores = (cpu - stillCpuStart) / (Seconds(end - resultsStart) - STILL_AFTER_SECONDS);
        host.RequestClose();
      }
      if (driver.phase() == aimwell::AutoplayDriver::Phase::Failed) host.RequestClose();
      wasPlaying = playing;
      lastEnd = end;
    };
    host.Run();
    const bool failed = driver.phase() == aimwell::AutoplayDriver::Phase::Failed;
    window.reset();
    engine.Quit();
    engine::PlayerPrefs::Close();
    if (failed || intervals.empty()) {
      state.SkipWithError(failed ? driver.error().c_str() : "the session never played");
      return;
    }

    IntervalCounters(state, intervals, static_cast<int>(state.range(0)));
    const double medianWork = benchsupport::Median(work);
    state.counters["median_work_ms"] = medianWork * 1000.0;
    state.counters["session_end_ms"] = sessionEnd * 1000.0;
    state.counters["session_end_x_median"] = sessionEnd / medianWork;
    state.counters["first_shot_ms"] = firstShot * 1000.0;
    state.counters["first_shot_x_median"] = firstShot / medianWork;
    state.counters["results_cores"] = resultsCores;
    state.counters["still_cores"] = stillCores;
    state.counters["slide_in_max_x_median"] = slideInMax / medianWork;
    state.counters["slide_in_rest_max_x_median"] = slideInRestMax / medianWork;
    if (interleaveBare) {
      const double bare = benchsupport::Median(bares);
      state.counters["bare_ms"] = bare * 1000.0;
      state.counters["work_x_bare"] = bare > 0.0 ? medianWork / bare : 0.0;
    }
  }
}
BENCHMARK(BM_ScriptedSessionPacing)
    ->ArgNames({"cap", "bare", "present"})
    ->Args({144, 0, 1})
    ->Args({144, 0, 0})
    ->Args({60, 0, 1})
    ->Args({60, 0, 0})
    ->Args({0, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The bare program paced the same way, in the same kind of window: an empty scene whose
// every frame clears colour and depth and swaps (nothing skipped), through the host's
// loop at a cap of range(0) fps for BARE_SECONDS, timed like the session's frames (to
// the end of a glFinish after the swap). The session's low1_x_cap and over_1_5x_pct
// read against these.
constexpr double BARE_SECONDS = 10.0;

void BM_BarePacing(benchmark::State& state) {
  benchsupport::PrepareDisplayEnvironment();
  for (auto _ : state) {
    engine::Engine engine;
    std::unique_ptr<engine::DesktopHost> window =
        benchsupport::OpenHiddenWindow(engine, state, static_cast<int>(state.range(0)), false);
    if (!window) return;
    engine::DesktopHost& host = *window;
    engine::Renderer* renderer = engine.FindService<engine::Renderer>();
    std::vector<double> intervals;
    intervals.reserve(5000);
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    host.beforeFrame = [&](float) {
      if (renderer) renderer->Invalidate();
    };
    host.afterFrame = [&] {
      glFinish();
      const Clock::time_point now = Clock::now();
      if (host.framesRun() > 1) intervals.push_back(Seconds(now - last));
      last = now;
      if (Seconds(now - start) >= BARE_SECONDS) host.RequestClose();
    };
    host.Run();
    window.reset();
    IntervalCounters(state, intervals, static_cast<int>(state.range(0)));
  }
}
BENCHMARK(BM_BarePacing)->ArgName("cap")->Arg(144)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

double ThreadCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The frame cap alone: range(0) fps for five seconds with frames that cost almost
// nothing (an empty scene). Counters: mean_ms, low1_fps, max_ms of the intervals and
// main_thread_cores, the main thread's CPU time per wall second (the cap's sleeping
// versus spinning).
void BM_FrameCapAlone(benchmark::State& state) {
  benchsupport::PrepareDisplayEnvironment();
  for (auto _ : state) {
    engine::Engine engine;
    std::unique_ptr<engine::DesktopHost> window =
        benchsupport::OpenHiddenWindow(engine, state, static_cast<int>(state.range(0)), false);
    if (!window) return;
    engine::DesktopHost& host = *window;
    std::vector<double> intervals;
    intervals.reserve(5000);
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    const double cpuStart = ThreadCpuSeconds();
    host.afterFrame = [&] {
      const Clock::time_point now = Clock::now();
      if (host.framesRun() > 1) intervals.push_back(Seconds(now - last));
      last = now;
      if (Seconds(now - start) >= 5.0) host.RequestClose();
    };
    host.Run();
    const double cores = (ThreadCpuSeconds() - cpuStart) / Seconds(Clock::now() - start);
    window.reset();
    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    const std::size_t slowest = std::max<std::size_t>(sorted.size() / 100, 1);
    double sum = 0.0, slowSum = 0.0;
    for (double i : intervals) sum += i;
    for (std::size_t i = 0; i < slowest && i < sorted.size(); ++i) slowSum += sorted[i];
    state.counters["mean_ms"] = sum / static_cast<double>(std::max<std::size_t>(intervals.size(), 1)) * 1000.0;
    state.counters["low1_fps"] = slowSum > 0.0 ? static_cast<double>(slowest) / slowSum : 0.0;
    state.counters["max_ms"] = sorted.empty() ? 0.0 : sorted.front() * 1000.0;
    state.counters["main_thread_cores"] = cores;
  }
}
BENCHMARK(BM_FrameCapAlone)->Arg(144)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
