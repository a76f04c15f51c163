#pragma once
// What a mode's all-time history says about progress: the rolling average over the
// last sessions, the personal best, and the change of the recent average against the
// player's first month ("+18% since 12 Dec").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace aimwell {

inline constexpr std::size_t ROLLING_SESSIONS = 20;
inline constexpr std::int64_t FIRST_MONTH_SECONDS = 30 * 24 * 3600;

struct ProgressPoint {
  float score = 0.0f;
  std::int64_t endedAt = 0;  // seconds since 1970 (UTC)
};

struct ProgressSummary {
  std::vector<float> rollingAverage;  // per session: the mean of it and up to 19 before it
  std::optional<std::size_t> best;    // the session with the highest score (the first of equals)
  std::string change;                 // "+18% since 12 Dec"; empty with fewer than two sessions
};

/// `points` oldest first.
ProgressSummary SummarizeProgress(const std::vector<ProgressPoint>& points);
/// "12 Dec" for a UTC time.
std::string DayAndMonth(std::int64_t seconds);

}  // namespace aimwell
