#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "app/Runs.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessHost.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/session/RecordKeys.h"

namespace aimwell::app {

// --autoplay: the simulated player plays one session of --mode. Headless, frames are
// stepped at a fixed 1/hz seconds as fast as the machine goes and the session's
// figures are printed as one JSON line; in a window the desktop run drives the same
// AutoplayDriver once per frame.
int RunAutoplay(const Options& options) {
  std::optional<Gamedatamanager::TrainingMode> mode;
  if (!ParseModeOption(options, mode)) return 2;
  if (!mode) {
    std::fprintf(stderr, "aimwell: --autoplay needs --mode\n");
    return 2;
  }
  if (!options.headless) return RunWindow(options);

  const std::uint64_t seed = ChooseSeed(options);

  engine::Engine engine;
  engine::Random::Seed(seed);
  if (!Boot(options, engine)) return 1;
  engine::HeadlessHost host(engine, 1.0f / static_cast<float>(options.hz));

  AutoplayConfig config;
  config.mode = *mode;
  config.skill = options.skill;
  config.sessionSeconds = options.seconds;
  AutoplayDriver driver(config);

  const auto wallStart = std::chrono::steady_clock::now();
  while (!driver.finished() && !engine.quitRequested()) {
    driver.Tick();
    if (driver.finished()) break;
    host.Step(1);
  }
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();

  int code = 0;
  if (driver.phase() == AutoplayDriver::Phase::Finished) {
    std::printf("%s\n", AutoplayResultJson(driver.result(), wallMs).c_str());
  } else {
    std::fprintf(stderr, "aimwell: autoplay failed: %s\n",
                 driver.error().empty() ? "the game quit" : driver.error().c_str());
    code = 1;
  }
  Shutdown(engine);
  return code;
}

}  // namespace aimwell::app
