#pragma once
// Linked GL programs kept between runs as the driver's program binaries, one file per
// program in $AIMWELL_SHADER_CACHE, else $XDG_CACHE_HOME/aimwell/shaders, else
// ~/.cache/aimwell/shaders. AIMWELL_SHADER_CACHE set to "off" (or empty) turns the cache
// off. A file is named by a hash of the program's sources and the driver (GL_VENDOR,
// GL_RENDERER, GL_VERSION), and holds that driver key again, the binary format and a
// checksum of the binary: a file that is truncated, corrupt, from another driver or that
// the driver refuses is ignored, the program is compiled and the file written anew
// (temporary file, then rename). Off where the context has no program binaries (WebGL).

#include <string>

namespace engine {

/// Where program binaries are kept; empty when the cache is off.
std::string ProgramCacheDirectory();

/// Whether the current GL context can give and take program binaries.
bool ProgramBinariesAvailable();

/// How the programs made since the start of the process came to be.
struct ProgramBuildCounts {
  int compiled = 0;  // compiled and linked from source
  int loaded = 0;    // loaded from a cached binary
};
ProgramBuildCounts ProgramBuilds();

}  // namespace engine
