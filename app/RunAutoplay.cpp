#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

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
  const auto mode = TrainingModeFromName(options.mode);
  if (!mode) {
    std::fprintf(stderr, "aimwell: unknown mode '%s' (valid: Flicking, Tracking, Switching, Headshot, Strafing)\n",
                 options.mode.c_str());
    return 2;
  }
  if (!options.headless) return RunWindow(options);

  std::uint64_t seed = 0;
  if (options.seed) {
    seed = *options.seed;
  } else {
    std::random_device device;
    seed = (static_cast<std::uint64_t>(device()) << 32u) ^ device();
    seed &= 0x7FFFFFFFFFFFFFFFull;  // printable and accepted back by --seed
    std::fprintf(stderr, "seed: %llu\n", static_cast<unsigned long long>(seed));
  }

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
