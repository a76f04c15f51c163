#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/Runs.h"
#include "engine/platform/HeadlessHost.h"
#include "game/session/Gamedatamanager.h"

namespace aimwell::app {
namespace {

constexpr float HEADLESS_FRAME_TIME = 1.0f / 60.0f;  // seconds per stepped frame

volatile std::sig_atomic_t g_stopRequested = 0;
void RequestStop(int) { g_stopRequested = 1; }

}  // namespace

// --headless --frames N steps N frames as fast as it can. Without --frames the game
// runs at real-time pace until it quits by itself or gets SIGINT/SIGTERM; either way
// the store is saved on the way out.
int RunHeadless(const Options& options) {
  const std::optional<Gamedatamanager::TrainingMode>& mode = options.trainingMode;

  // Handlers go in before anything is opened, so a stop request always saves the store.
  const bool untilStopped = !options.frames.has_value();
  g_stopRequested = 0;
  auto previousInt = untilStopped ? std::signal(SIGINT, RequestStop) : SIG_DFL;
  auto previousTerm = untilStopped ? std::signal(SIGTERM, RequestStop) : SIG_DFL;

  engine::Engine engine;
  if (!Boot(options, engine)) return 1;
  engine::HeadlessHost host(engine, HEADLESS_FRAME_TIME);
  EnterMode(mode);

  if (!untilStopped) {
    host.Step(*options.frames);
  } else {
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<float>(HEADLESS_FRAME_TIME));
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
