#pragma once
// What a session's measures say at a glance: the figures of the results screen's
// Breakdown page, stored with the session in the all-time history. A figure that
// nothing measured (no target reached, no kill) is NaN-free: it reads as absent.

#include <cstdint>
#include <optional>

#include "game/analysis/SessionMeasures.h"

namespace aimwell {

struct SessionBreakdown {
  std::int32_t targets = 0;  // targets that appeared
  std::int32_t kills = 0;
  std::int32_t shots = 0;
  std::int32_t hits = 0;
  std::int32_t headHits = 0;
  std::optional<float> medianReaction;    // seconds from appearing to the crosshair on it
  std::optional<float> bestReaction;      // seconds
  std::optional<float> medianTimeToKill;  // seconds from appearing to its kill
  std::optional<float> shotsPerKill;      // shots of the session per kill
  std::optional<float> headShotShare;     // head hits per hit, 0 to 1
  float timeOnTarget = 0.0f;              // seconds with the crosshair on a target

  bool operator==(const SessionBreakdown&) const = default;
};

/// The summary of `measures` (allocates: for the end of a session, not a frame).
SessionBreakdown SummarizeSession(const SessionMeasures& measures);

/// The median of `values` (sorted in place); nothing when empty.
std::optional<float> MedianOf(std::vector<float>& values);

}  // namespace aimwell
