/*
 * Lists the places to look for assets in order of preference, the override first, without checking
 * that they exist.
 */
#include <filesystem>

#include "engine/core/Utf8Path.h"
#include "engine/platform/AssetDir.h"

namespace engine {

std::vector<std::string> AssetDirCandidates(const std::string& overrideDir, const std::string& executableDir,
                                            const std::string& relativeDataDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> places;
  if (!overrideDir.empty()) places.push_back(overrideDir);
  if (!executableDir.empty()) {
    const fs::path base = PathFromUtf8(executableDir);
    places.push_back(PathToUtf8((base / "assets").lexically_normal()));
    // Normalising is purely textual: "/opt/game/bin" with "../share/data" gives
    // "/opt/game/share/data".
    if (!relativeDataDir.empty()) places.push_back(PathToUtf8((base / relativeDataDir).lexically_normal()));
  }
  return places;
}

}  // namespace engine
