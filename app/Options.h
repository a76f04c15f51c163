#pragma once
// Command-line options of the `aimwell` executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/session/Gamedatamanager.h"

namespace aimwell::app {

struct Options {
  bool help = false;
  bool version = false;
  std::string dataDir;  // empty: the default location
  bool fullscreen = false;
  bool vsync = true;
  int fpsCap = 0;  // 0: uncapped
  bool gles = false;
  std::string mode;                                           // a training mode name, empty for the menu
  std::optional<Gamedatamanager::TrainingMode> trainingMode;  // the mode --mode names; none for the menu
  bool headless = false;
  std::optional<int> frames;
  bool autoplay = false;
  float skill = 0.8f;
  std::optional<std::uint64_t> seed;
  int hz = 240;
  std::optional<float> seconds;
  std::string screenshot;
  bool exportStats = false;
  std::string exportFile;  // empty: standard output
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: a one-line message, exit code 2
};

/// The one parser every way of running shares: every value is checked here (a --mode
/// must name a mode), so a run reads its options without checking them again.
ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace aimwell::app
