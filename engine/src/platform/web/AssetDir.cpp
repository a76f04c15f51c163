// The browser's asset folder: the page preloads the game's assets into the virtual
// file system at /assets (the build's --preload-file).
#include "engine/platform/AssetDir.h"

namespace engine {

std::string LocateAssetDir() { return "/assets"; }

}  // namespace engine
