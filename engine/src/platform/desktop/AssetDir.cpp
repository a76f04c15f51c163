// The desktop's asset folder: found from where the executable is, so an installed or
// unpacked game runs wherever it was put, and a build tree runs in place (the build
// mirrors the installed layout: <build>/share/aimwell beside <build>/app).
#include "engine/platform/AssetDir.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

#ifndef AIMWELL_RELATIVE_DATA_DIR
#define AIMWELL_RELATIVE_DATA_DIR "../share/aimwell"
#endif

namespace engine {

std::string LocateAssetDir() {
  const char* env = std::getenv("AIMWELL_ASSET_DIR");
  const std::string overrideDir = env ? env : "";
  std::string executableDir;
  if (char* base = SDL_GetBasePath()) {
    executableDir = base;
    SDL_free(base);
  }
  std::string tried;
  for (const std::string& place : AssetDirCandidates(overrideDir, executableDir, AIMWELL_RELATIVE_DATA_DIR)) {
    std::error_code ec;
    if (std::filesystem::is_directory(place, ec)) {
      Log::Debug("assets: " + place);
      return place;
    }
    if (place == overrideDir) Log::Warning("AIMWELL_ASSET_DIR is not a folder: " + overrideDir);
    tried += (tried.empty() ? "" : ", ") + place;
  }
  Log::Error("the game's assets were not found (looked in " + (tried.empty() ? std::string("no place") : tried) + ")");
  return "";
}

}  // namespace engine
