#pragma once
// The ways `aimwell` runs; each returns the process exit code.

#include <memory>

#include "app/Options.h"
#include "engine/core/Engine.h"

namespace aimwell::app {

/// Opens the preference store, registers the game's scenes and loads "Init".
/// Returns false (after printing why) when the data folder cannot be used.
bool Boot(const Options& options, engine::Engine& engine);
/// Saves the store and closes it.
void Shutdown(engine::Engine& engine);

int RunExportStats(const Options& options);
int RunHeadless(const Options& options);   // --headless [--frames N]
int RunAutoplay(const Options& options);   // --autoplay (headless or in a window)
int RunWindow(const Options& options);     // the desktop game

}  // namespace aimwell::app
