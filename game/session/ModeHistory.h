#pragma once
// The stored history records of a mode (see HistoryJson.h for their stored form). The
// session manager names them as Gamedatamanager::SessionData and ::ModeHistory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace aimwell {

/// One stored history record.
struct SessionData {
  std::int32_t score = 0;  // final score, after the accuracy scaling; may be negative
  float accuracy = 0.0f;   // percent, 0 to 100; 0 when no shot was counted
  std::string date;        // local time at the end of the session, "MM/dd HH:mm"
};

/// The stored history of one mode: oldest first, at most MAX_HISTORY_SESSIONS.
struct ModeHistory {
  std::vector<SessionData> sessions;
};

inline constexpr std::size_t MAX_HISTORY_SESSIONS = 10;

}  // namespace aimwell
