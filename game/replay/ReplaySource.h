#pragma once
// Where a replay comes from: a session's number in the all-time history (its replay
// kept in the store) or a replay file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/replay/ReplayFile.h"

namespace aimwell {

/// The session number `text` names: whole decimal digits, nothing else.
std::optional<std::int64_t> SessionNumberOf(const std::string& text);

/// The replay kept with session `id`, decoded.
engine::Result<ReplayFileContents> LoadStoredReplay(std::int64_t id);
/// The replay of `sessionOrFile`: a session number, else a file's path.
engine::Result<ReplayFileContents> LoadReplay(const std::string& sessionOrFile);
/// Writes the replay kept with session `id` to `path` as a replay file.
engine::Status ExportSessionReplay(std::int64_t id, const std::string& path);

}  // namespace aimwell
