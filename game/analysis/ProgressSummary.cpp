/*
 * Reduces a list of scored sessions, oldest first, to a rolling average, a best index and a line
 * of text. One pass fills the average and the best; two further sums then compare an early stretch
 * of sessions with the recent ones. The two stretches never share a session, so a recent score
 * cannot pull up the base it is measured against.
 */
#include "game/analysis/ProgressSummary.h"

#include <cmath>
#include <ctime>

namespace aimwell {

std::string DayAndMonth(std::int64_t seconds) {
  static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  return std::to_string(utc.tm_mday) + " " + MONTHS[utc.tm_mon % 12];
}

ProgressSummary SummarizeProgress(const std::vector<ProgressPoint>& points) {
  ProgressSummary s;
  double sum = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    sum += points[i].score;
    // Keeps the sum to the window without adding it up again: at i = 20 the score of session 0
    // leaves, and sessions 1 to 20 remain.
    if (i >= ROLLING_SESSIONS) sum -= points[i - ROLLING_SESSIONS].score;
    const std::size_t n = std::min(i + 1, ROLLING_SESSIONS);
    s.rollingAverage.push_back(static_cast<float>(sum / static_cast<double>(n)));
    // The strict comparison keeps the earlier of two equal scores.
    if (!s.best || points[i].score > points[*s.best].score) s.best = i;
  }
  if (points.size() < 2) return s;

  // The first month: the sessions within 30 days of the first, short of the recent
  // ones it is compared with (the first session at least).
  const std::size_t recentFrom = points.size() > ROLLING_SESSIONS ? points.size() - ROLLING_SESSIONS : 1;
  double first = 0.0;
  std::size_t firstCount = 0;
  // With 25 sessions recentFrom is 5, so at most sessions 0 to 4 form the base and 5 to 24 are
  // recent; with 20 or fewer, the first session alone is the base.
  for (std::size_t i = 0; i < recentFrom; ++i) {
    if (points[i].endedAt - points.front().endedAt > FIRST_MONTH_SECONDS) break;
    first += points[i].score;
    ++firstCount;
  }
  // The first session is 0 seconds from itself, so it is counted whatever the dates and firstCount
  // is at least 1.
  first /= static_cast<double>(firstCount);
  double recent = 0.0;
  for (std::size_t i = recentFrom; i < points.size(); ++i) recent += points[i].score;
  recent /= static_cast<double>(points.size() - recentFrom);

  const std::string since = " since " + DayAndMonth(points.front().endedAt);
  if (first > 0.0) {
    const long percent = std::lround((recent - first) / first * 100.0);
    // A negative number brings its own minus sign, so only the plus is added; no change reads
    // "+0%". A base of 50 and a recent mean of 59 give "+18%".
    s.change = (percent >= 0 ? "+" : "") + std::to_string(percent) + "%" + since;
  } else {
    // No base to take a share of: the change in points.
    const long points_ = std::lround(recent - first);
    s.change = (points_ >= 0 ? "+" : "") + std::to_string(points_) + " points" + since;
  }
  return s;
}

}  // namespace aimwell
