#include <filesystem>

#include "engine/platform/AssetDir.h"

namespace engine {

std::vector<std::string> AssetDirCandidates(const std::string& overrideDir, const std::string& executableDir,
                                            const std::string& relativeDataDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> places;
  if (!overrideDir.empty()) places.push_back(overrideDir);
  if (!executableDir.empty()) {
    const fs::path base(executableDir);
    places.push_back((base / "assets").lexically_normal().string());
    if (!relativeDataDir.empty()) places.push_back((base / relativeDataDir).lexically_normal().string());
  }
  return places;
}

}  // namespace engine
