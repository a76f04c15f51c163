#pragma once
// The log file the default log sink writes beside stderr, rotated by size: when a line
// would take the file past its limit, aimwell.log becomes aimwell.log.1 (the older
// ones move up, the oldest kept one is dropped) and a new file is begun.

#include <cstdint>
#include <string>

#include "engine/core/Result.h"

namespace engine {

struct LogFileLimits {
  std::uint64_t maxBytes = 1024 * 1024;  // one file's size before it is rotated
  int keep = 3;                          // rotated files kept beside the current one
};

/// Where the game's log lives: $XDG_STATE_HOME/aimwell/aimwell.log, else
/// ~/.local/state/aimwell/aimwell.log; empty when neither variable is usable.
std::string DefaultLogFilePath();

class LogFile {
 public:
  /// Opens (creating its folder) the file the default sink appends to from now on;
  /// the one open before is closed. A failure leaves no file open and says why.
  static Result<std::string> Open(const std::string& path, LogFileLimits limits = {});
  static void Close();
  /// The open file's path; empty when none is open.
  static std::string path();
  /// Appends one whole line (rotating first when it would not fit). Called by the
  /// default sink; safe from any thread.
  static void Append(std::string_view line);
};

}  // namespace engine
