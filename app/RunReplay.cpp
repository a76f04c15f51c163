/*
 * Plays a recorded session again without a window and compares its end with the recorded one, or
 * writes one session's replay to a file. Both runs boot the engine before they load or export
 * anything, and after a successful Boot each way out goes through Shutdown. The exit code is 0
 * only if the replay finished and matched, or the file was written.
 */
#include <cstdio>
#include <string>

#include "app/Runs.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/storage/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/replay/ReplayDriver.h"
#include "game/replay/ReplaySource.h"
#include "game/session/RecordKeys.h"

namespace aimwell::app {
namespace {

// Used for the replayed and the recorded result alike, so the two can be compared field by field
// in the printed line.
engine::JsonValue ResultJson(const ReplayResult& r) {
  engine::JsonValue o = engine::JsonValue::Object();
  o.Set("score", engine::JsonValue::Integer(r.score));
  o.Set("kills", engine::JsonValue::Integer(r.kills));
  o.Set("shots", engine::JsonValue::Integer(r.shots));
  o.Set("hits", engine::JsonValue::Integer(r.hits));
  return o;
}

}  // namespace

// --replay SESSION|FILE: the recorded session played again. Headless, it runs as fast
// as the machine goes and prints one JSON line (the mode, whether the replay ended as
// the session did, its result and the recorded one); a replay that ends otherwise is
// a determinism fault, said on stderr with exit code 1. In a window it is watched.
int RunReplay(const Options& options) {
  // Decided before an engine exists here, because RunWindow creates and boots its own.
  if (!options.headless) return RunWindow(options);
  engine::Engine engine;
  if (!Boot(options, engine)) return 1;
  auto loaded = LoadReplay(options.replay);
  if (!loaded) {
    std::fprintf(stderr, "aimwell: cannot replay %s: %s\n", options.replay.c_str(), loaded.error().c_str());
    Shutdown(engine);
    return 1;
  }
  // A reference into loaded, which therefore has to stay alive until the last use below.
  const SessionReplayData& replay = loaded->replay;
  engine::HeadlessHost host(engine, 1.0f / 60.0f);
  ReplayDriver driver(replay);
  // Bounds the loop in case the driver never finishes: 3600 recorded frames allow at most 3900
  // rounds. Running out leaves the phase short of Finished, which is reported below as "it did not
  // end".
  const std::size_t budget = replay.frames.size() + 300;
  for (std::size_t i = 0; i < budget && !driver.finished() && !engine.quitRequested(); ++i) {
    driver.Tick();
    // Tick itself can finish the replay; no further frame is stepped then.
    if (driver.finished()) break;
    // Must come before Step, since the driver gives a new frame time for every frame.
    host.SetFrameTime(driver.NextFrameTime(1.0f / 60.0f));
    host.Step(1);
  }
  int code = 0;
  if (driver.phase() != ReplayDriver::Phase::Finished) {
    std::fprintf(stderr, "aimwell: the replay could not be played: %s\n",
                 driver.error().empty() ? "it did not end" : driver.error().c_str());
    code = 1;
  } else {
    engine::JsonValue o = engine::JsonValue::Object();
    o.Set("mode", engine::JsonValue::String(TrainingModeName(static_cast<TrainingMode>(replay.start.mode))));
    o.Set("matched", engine::JsonValue::Bool(driver.matched()));
    o.Set("result", ResultJson(driver.result()));
    o.Set("recorded", ResultJson(replay.result));
    o.Set("frames", engine::JsonValue::Integer(static_cast<std::int64_t>(driver.framesPlayed())));
    std::printf("%s\n", engine::WriteJson(o).c_str());
    // The line is printed for a mismatch too, and flushed so that it comes out before the message
    // on stderr.
    std::fflush(stdout);
    if (!driver.matched()) {
      std::fprintf(stderr,
                   "aimwell: determinism fault: the replay ended with score %d (%d hits of %d shots), the session "
                   "with %d (%d hits of %d shots)\n",
                   driver.result().score, driver.result().hits, driver.result().shots, replay.result.score,
                   replay.result.hits, replay.result.shots);
      code = 1;
    }
  }
  Shutdown(engine);
  return code;
}

// --export-session ID FILE.
int RunExportSession(const Options& options) {
  engine::Engine engine;
  {
    // Covers the boot only; the capture ends with this block, before the export starts.
    engine::LogCapture quiet;
    if (!Boot(options, engine)) return 1;
  }
  const std::optional<std::int64_t> id = SessionNumberOf(options.exportSession);
  // ParseOptions accepts only numbers from 1 up, so 0 cannot be a session the user asked for.
  const engine::Status written = ExportSessionReplay(id.value_or(0), options.exportSessionFile);
  // The outcome is already held in written, so success and failure share this one shutdown.
  Shutdown(engine);
  if (!written.ok()) {
    std::fprintf(stderr, "aimwell: cannot export session %s: %s\n", options.exportSession.c_str(),
                 written.error().c_str());
    return 1;
  }
  return 0;
}

}  // namespace aimwell::app
