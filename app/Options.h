#pragma once
// Command-line options of the `aimwell` executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace aimwell::app {

struct Options {
  bool help = false;
  bool version = false;
  std::string dataDir;  // empty: the default location
  bool fullscreen = false;
  bool vsync = true;
  int fpsCap = 0;       // 0: uncapped
  int windowWidth = 0;  // --window WxH; 0: the default size, fitted to the display
  int windowHeight = 0;
  bool gles = false;
  std::string mode;  // a training mode name, empty for the menu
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

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace aimwell::app
