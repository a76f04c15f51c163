#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/Runs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "game/session/TrainingMode.h"

namespace aimwell::app {
namespace {

volatile std::sig_atomic_t g_stopRequested = 0;
void RequestStop(int) { g_stopRequested = 1; }

}  // namespace

// --headless --frames N steps N frames of 1/hz seconds as fast as it can. Without --frames the game
// runs at real-time pace until it quits by itself or gets SIGINT/SIGTERM; either way
// the store is saved on the way out.
int RunHeadless(const Options& options) {
  const std::optional<TrainingMode>& mode = options.trainingMode;

  // Handlers go in before anything is opened, so a stop request always saves the store.
  const bool untilStopped = !options.frames.has_value();
  g_stopRequested = 0;
  auto previousInt = untilStopped ? std::signal(SIGINT, RequestStop) : SIG_DFL;
  auto previousTerm = untilStopped ? std::signal(SIGTERM, RequestStop) : SIG_DFL;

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
    while (!engine.quitRequested() && !g_stopRequested) {
      host.Step(1);
      next += frame;
      std::this_thread::sleep_until(next);
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
  }
  Shutdown(engine);
  return 0;
}

}  // namespace aimwell::app
