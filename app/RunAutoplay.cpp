#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "app/Runs.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/services/LeaderboardHandler.h"
#include "game/session/Gamedatamanager.h"

namespace aimwell::app {

AutoplayConfig AutoplayConfigFor(const Options& options, TrainingMode mode) {
  AutoplayConfig config;
  config.mode = mode;
  config.skill = options.skill;
  config.sessionSeconds = options.seconds;
  return config;
}

int ShutdownAndReportRecords(engine::Engine& engine) {
  // The records' commit runs on the storage thread; the run is not done before it is.
  engine::PlayerPrefs::WaitForWrites();
  const Gamedatamanager* manager = Gamedatamanager::Instance.get();
  const std::string failed = manager ? manager->recordsError() : std::string();
  const bool open = engine::PlayerPrefs::isOpen();
  // A failed commit stays queued: the save at quit writes it, or says why not.
  const engine::Status closed = Shutdown(engine);
  if (failed.empty()) return 0;
  if (open && closed.ok()) {
    std::fprintf(stderr, "aimwell: the session's records were saved when the game quit (the first try failed: %s)\n",
                 failed.c_str());
    return 0;
  }
  std::fprintf(stderr, "aimwell: the session's records could not be saved: %s\n",
               closed.ok() ? failed.c_str() : closed.error().c_str());
  return 1;
}

int ReportAutoplay(const AutoplayDriver& driver, std::chrono::steady_clock::time_point wallStart) {
  if (driver.phase() != AutoplayDriver::Phase::Finished) {
    std::fprintf(stderr, "aimwell: autoplay failed: %s\n",
                 driver.error().empty() ? "the game quit" : driver.error().c_str());
    return 1;
  }
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("%s\n", AutoplayResultJson(driver.result(), wallMs).c_str());
  std::fflush(stdout);
  return 0;
}

namespace {

// The longest a headless run waits after its session for the leaderboard's upload:
// beyond the online worker's connect and read timeouts.
constexpr std::chrono::seconds UPLOAD_WAIT{10};

// The session's end may have started an upload; its answer comes back on the main
// thread in a later frame and stores the "synced" flag. Frames go on until it has
// come (or UPLOAD_WAIT has passed), so the run's end does not cut it off.
void WaitForUploads(engine::HeadlessHost& host) {
  const auto deadline = std::chrono::steady_clock::now() + UPLOAD_WAIT;
  while (LeaderboardHandler::Instance && LeaderboardHandler::Instance->uploadsInFlight() > 0 &&
         std::chrono::steady_clock::now() < deadline) {
    host.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

// --autoplay: the simulated player plays one session of --mode. Headless, frames are
// stepped at a fixed 1/hz seconds as fast as the machine goes and the session's
// figures are printed as one JSON line; in a window the desktop run drives the same
// AutoplayDriver once per frame.
int RunAutoplay(const Options& options) {
  const std::optional<TrainingMode>& mode = options.trainingMode;
  if (!mode) {
    std::fprintf(stderr, "aimwell: --autoplay needs --mode\n");
    return 2;
  }
  if (!options.headless) return RunWindow(options);

  const std::uint64_t seed = ChooseSeed(options);

  engine::Engine engine;
  engine::Random::Seed(seed);
  if (!Boot(options, engine)) return 1;
  engine::HeadlessHost host(engine, 1.0f / static_cast<float>(options.hz.value_or(DEFAULT_AUTOPLAY_HZ)));
  AutoplayDriver driver(AutoplayConfigFor(options, *mode));

  const auto wallStart = std::chrono::steady_clock::now();
  while (!driver.finished() && !engine.quitRequested()) {
    driver.Tick();
    if (driver.finished()) break;
    host.Step(1);
  }
  const int code = ReportAutoplay(driver, wallStart);
  WaitForUploads(host);
  const int saved = ShutdownAndReportRecords(engine);
  return code != 0 ? code : saved;
}

}  // namespace aimwell::app
