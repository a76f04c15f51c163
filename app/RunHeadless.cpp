#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/Runs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/DesktopProcess.h"
#include "engine/platform/HeadlessHost.h"
#include "game/session/TrainingMode.h"

namespace aimwell::app {

// --headless --frames N steps N frames of 1/hz seconds as fast as it can. Without --frames the game
// runs at real-time pace until it quits by itself or is asked to stop (SIGINT/SIGTERM;
// on Windows Ctrl+C, Ctrl+Break or its console closed); either way the store is saved
// on the way out.
int RunHeadless(const Options& options) {
  const std::optional<TrainingMode>& mode = options.trainingMode;

  // Handlers go in before anything is opened, so a stop request always saves the store.
  const bool untilStopped = !options.frames.has_value();
  std::optional<engine::desktop::StopRequests> stop;
  if (untilStopped) stop.emplace();

  const float frameTime = 1.0f / static_cast<float>(options.hz.value_or(DEFAULT_HEADLESS_HZ));
  engine::Engine engine;
  if (options.seed) engine::Random::Seed(*options.seed);
  if (!Boot(options, engine)) return 1;
  engine::HeadlessHost host(engine, frameTime);
  ApplySessionSeconds(options);
  EnterMode(mode);
  EnterScene(options.scene);

  if (!untilStopped) {
    host.Step(*options.frames);
    std::printf("aimwell: ran %d headless frames; scene \"%s\"\n", *options.frames,
                engine::SceneManager::GetActiveScene().name().c_str());
    std::fflush(stdout);
  } else {
    const auto frame =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(frameTime));
    auto next = std::chrono::steady_clock::now();
    while (!engine.quitRequested() && !engine::desktop::StopRequests::requested()) {
      host.Step(1);
      next += frame;
      std::this_thread::sleep_until(next);
    }
  }
  Shutdown(engine);
  return 0;
}

}  // namespace aimwell::app
