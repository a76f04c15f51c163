/*
 * Boils the per-target and per-shot records down to totals, medians and ratios. Times are gathered
 * only from targets that have them, and a figure with nothing behind it stays unset. Targets and
 * shots past the recording's capacity are added to the totals, but have no details to enter the
 * medians or hits.
 */
#include "game/analysis/SessionBreakdown.h"

#include <algorithm>
#include <vector>

namespace aimwell {

std::optional<float> MedianOf(std::vector<float>& values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // An even count takes the mean of the middle two: 1, 2, 4, 9 gives 3.
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) * 0.5f;
}

SessionBreakdown SummarizeSession(const SessionMeasures& measures) {
  SessionBreakdown b;
  std::vector<float> reactions, kills;
  for (const TargetMeasure& t : measures.targets()) {
    ++b.targets;
    if (t.reached()) reactions.push_back(t.reaction());
    if (t.killed()) kills.push_back(t.timeToKill());
  }
  b.targets += static_cast<std::int32_t>(measures.targetsNotDetailed());
  b.kills = static_cast<std::int32_t>(kills.size());
  for (const ShotMeasure& s : measures.shots()) {
    ++b.shots;
    if (s.hit) ++b.hits;
    if (s.hit && s.head) ++b.headHits;
  }
  b.shots += static_cast<std::int32_t>(measures.shotsNotDetailed());
  b.medianReaction = MedianOf(reactions);
  if (!reactions.empty()) b.bestReaction = reactions.front();  // sorted by MedianOf
  b.medianTimeToKill = MedianOf(kills);
  // Must come after the shots without details are added, as the ratio is over all shots of the
  // session, misses included.
  if (b.kills > 0) b.shotsPerKill = static_cast<float>(b.shots) / static_cast<float>(b.kills);
  if (b.hits > 0) b.headShotShare = static_cast<float>(b.headHits) / static_cast<float>(b.hits);
  for (float s : measures.onTargetPerSecond()) b.timeOnTarget += s;
  return b;
}

}  // namespace aimwell
