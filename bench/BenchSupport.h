#pragma once
// What the benchmark programs share: the environment of a run without a display, a
// fresh data folder, the process's CPU time and the median of a series.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/DesktopHost.h"

namespace benchsupport {

/// Offscreen video and silent sound unless the caller chose others, and a runtime
/// folder for SDL when there is none.
inline void PrepareDisplayEnvironment() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    static char dir[] = "/tmp/aimwell-bench-XXXXXX";
    if (mkdtemp(dir)) setenv("XDG_RUNTIME_DIR", dir, 0);
  }
}

/// A new, empty folder under /tmp named after `prefix` ("/tmp" if none can be made).
inline std::string NewDataDir(const char* prefix) {
  std::string path = std::string("/tmp/") + prefix + "-XXXXXX";
  return mkdtemp(path.data()) ? path : std::string("/tmp");
}

/// CPU time of the whole process (every thread, llvmpipe's rasteriser threads too), seconds.
inline double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

/// A hidden desktop window for `engine` without vsync, paced to `fpsCap` (0 uncapped);
/// null, with the benchmark skipped and SDL's reason given, when none can be opened.
inline std::unique_ptr<engine::DesktopHost> OpenHiddenWindow(engine::Engine& engine, benchmark::State& state,
                                                             int fpsCap, bool audio, bool paceByPresent = true) {
  engine::DesktopHostOptions o;
  o.paceByPresent = paceByPresent;
  o.hidden = true;
  o.vsync = false;
  o.audio = audio;
  o.fpsCap = fpsCap;
  auto created = engine::DesktopHost::Create(engine, o);
  if (!created.ok()) {
    state.SkipWithError(created.error().c_str());
    return nullptr;
  }
  return std::move(created.value());
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace benchsupport
