#pragma once
// The ways `aimwell` runs; each returns the process exit code.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Result.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/session/TrainingMode.h"

namespace aimwell::app {

/// Opens the preference store, registers the game's scenes and loads "Init".
/// Returns false (after printing why) when the data folder cannot be used.
bool Boot(const Options& options, engine::Engine& engine);
/// Saves the store and closes it; the outcome of that last save.
engine::Status Shutdown(engine::Engine& engine);

/// --seed when given, else a random seed, printed on stderr so the run can be repeated.
std::uint64_t ChooseSeed(const Options& options);
/// --seconds, when given, becomes the session manager's session length, so every
/// session started in this run lasts that long.
void ApplySessionSeconds(const Options& options);
/// Goes straight into the game scene of `mode` (nothing without a mode).
void EnterMode(const std::optional<TrainingMode>& mode);
/// Loads a scene by name as a menu button would, at the end of the first frame
/// (nothing for an empty name; the option parser has checked the name).
void EnterScene(const std::string& scene);

/// The simulated player of --autoplay: `mode` with --skill and --seconds.
AutoplayConfig AutoplayConfigFor(const Options& options, TrainingMode mode);
/// Prints a finished run's figures as one JSON line on stdout, or why it failed on
/// stderr; returns the exit code (0 or 1).
int ReportAutoplay(const AutoplayDriver& driver, std::chrono::steady_clock::time_point wallStart);
/// Shuts down (Shutdown) and says whether the session's records are on disk: 0 when
/// they are (also when their own commit failed but the save at quit wrote them, said
/// in one line on stderr), else why not in one line on stderr and 1.
int ShutdownAndReportRecords(engine::Engine& engine);

int RunExportStats(const Options& options);
int RunHeadless(const Options& options);       // --headless [--frames N]
int RunAutoplay(const Options& options);       // --autoplay (headless or in a window)
int RunWindow(const Options& options);         // the desktop game
int RunReplay(const Options& options);         // --replay SESSION|FILE: headless checked, else RunWindow
int RunExportSession(const Options& options);  // --export-session ID FILE

}  // namespace aimwell::app
