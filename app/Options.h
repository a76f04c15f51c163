#pragma once
// Command-line options of the `aimwell` executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/session/TrainingMode.h"

namespace aimwell::app {

/// Fixed steps per second of a headless run without --hz.
inline constexpr int DEFAULT_AUTOPLAY_HZ = 240;
inline constexpr int DEFAULT_HEADLESS_HZ = 60;

struct Options {
  bool help = false;
  bool version = false;
  std::string dataDir;  // empty: the default location
  std::string server;   // --server URL; empty: AIMWELL_SERVER, else none
  bool fullscreen = false;
  int width = 1280;  // window size in screen coordinates (--size WxH)
  int height = 720;
  bool sizeGiven = false;  // without --size a window is shrunk to fit the screen
  bool vsync = true;
  int fpsCap = 0;  // 0: uncapped
  bool gles = false;
  std::string mode;                          // a training mode name, empty for the menu
  std::optional<TrainingMode> trainingMode;  // the mode --mode names; none for the menu
  std::string scene;                         // a registered scene opened after "Init", empty for none
  bool headless = false;
  std::optional<int> frames;
  bool autoplay = false;
  float skill = 0.8f;
  std::optional<std::uint64_t> seed;
  std::optional<int> hz;  // fixed steps per second of headless runs (default: DEFAULT_*_HZ)
  std::optional<float> seconds;
  std::string screenshot;
  bool exportStats = false;
  std::string exportFile;                    // empty: standard output
  std::string exportFormat = "json";         // --format json|csv
  bool perfOverlay = false;                  // the performance overlay shown from the start
  std::string frameLog;                      // one line per frame written here; empty for none
  std::optional<engine::LogLevel> logLevel;  // --log-level; none: AIMWELL_LOG, else info
  bool man = false;                          // print the manual page
  std::string replay;                        // --replay SESSION|FILE: a session number or a replay file
  std::string exportSession;                 // --export-session ID FILE: the session's number...
  std::string exportSessionFile;             // ...and the file its replay is written to
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: a one-line message, exit code 2
};

/// The one parser every way of running shares: every value is checked here (a --mode
/// must name a mode), so a run reads its options without checking them again.
ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();
/// aimwell(6), from the same table as the help.
std::string ManualPage();

}  // namespace aimwell::app
