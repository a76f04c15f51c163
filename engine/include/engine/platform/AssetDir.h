#pragma once
// Where the files the game ships (fonts) are found at run time. Each platform answers
// in its backend: the desktop looks beside the executable, the browser at its
// preloaded /assets. An application asks once at start-up and tells Application.

#include <string>
#include <vector>

namespace engine {

/// The asset folder of this platform, or empty (after logging every place it looked)
/// when none holds the assets.
std::string LocateAssetDir();

/// The desktop's places in the order they are tried: `overrideDir` (AIMWELL_ASSET_DIR)
/// when set, then `<executable's folder>/assets` (a folder unpacked anywhere), then
/// `<executable's folder>/<relativeDataDir>` (an installed tree: ../share/aimwell).
std::vector<std::string> AssetDirCandidates(const std::string& overrideDir, const std::string& executableDir,
                                            const std::string& relativeDataDir);

}  // namespace engine
