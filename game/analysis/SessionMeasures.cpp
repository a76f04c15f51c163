/*
 * Holds the figures of one session in three lists: targets, shots, and aim time per second. Begin
 * clears them and opens the recording, and after End the recording calls change nothing while the
 * figures stay readable. TargetAppeared hands out a position in the target list as the target's
 * number, which later calls pass back; entries are only added during a session, so a number holds
 * until the next Begin.
 */
#include "game/analysis/SessionMeasures.h"

#include <algorithm>
#include <cmath>

namespace aimwell {

SessionMeasures::SessionMeasures() {
  _targets.reserve(MAX_TARGETS);
  _shots.reserve(MAX_SHOTS);
  _onTarget.reserve(MAX_SECONDS);
}

void SessionMeasures::Begin(double clock) {
  _active = true;
  ++_sessionNumber;
  _startClock = clock;
  _targets.clear();
  _shots.clear();
  _onTarget.clear();
  _shotsNotDetailed = 0;
  _targetsNotDetailed = 0;
}

// Turns -1 and any other number outside the list into nullptr, so callers can pass on "no target"
// without a check of their own.
TargetMeasure* SessionMeasures::Target(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= _targets.size()) return nullptr;
  return &_targets[static_cast<std::size_t>(index)];
}

std::int32_t SessionMeasures::TargetAppeared(double clock) {
  if (!_active) return -1;
  if (_targets.size() >= MAX_TARGETS) {
    ++_targetsNotDetailed;
    return -1;
  }
  TargetMeasure target;
  target.appearedAt = SessionTime(clock);
  _targets.push_back(target);
  return static_cast<std::int32_t>(_targets.size() - 1);
}

void SessionMeasures::CrosshairOn(std::int32_t target, double clock, float seconds) {
  if (!_active) return;
  const float now = SessionTime(clock);
  // Done before the test on `seconds`, so a frame of zero length can still mark the first time on
  // the target. Later frames leave that time as it is.
  if (TargetMeasure* t = Target(target); t && !t->reached()) t->firstOnAt = now;
  if (target < 0 || seconds <= 0.0f) return;
  // The frame's time counts in the second it ended in.
  const float second = std::floor(std::max(now - seconds * 0.5f, 0.0f));
  // The second is that of the frame's middle: a 0.02 s frame ending at 5.005 has its middle at
  // 4.995 and counts in second 4.
  const auto index = static_cast<std::size_t>(second);
  if (index >= MAX_SECONDS) return;
  while (_onTarget.size() <= index) _onTarget.push_back(0.0f);
  // Seconds skipped without aim were filled with zeros above, so the position in the list is
  // always the second of the session.
  _onTarget[index] += seconds;
}

void SessionMeasures::Shot(double clock, std::int32_t nearest, AimError error, bool hit, bool head) {
  if (!_active) return;
  const float now = SessionTime(clock);
  // The target's own tallies come before the capacity check, so they keep counting after the shot
  // list is full.
  if (TargetMeasure* t = Target(nearest)) {
    ++t->shots;
    if (hit) {
      ++t->hits;
      if (head) ++t->headHits;
      if (t->firstHitAt < 0.0f) t->firstHitAt = now;
      // A hit that reached the target before any frame saw the crosshair on it (a
      // flick fired in the frame it arrived) is its first time on it as well.
      if (!t->reached()) t->firstOnAt = now;
    }
  }
  if (_shots.size() >= MAX_SHOTS) {
    ++_shotsNotDetailed;
    return;
  }
  _shots.push_back({now, nearest >= 0 ? error : AimError{}, nearest, hit, head});
}

void SessionMeasures::TargetKilled(std::int32_t target, double clock) {
  if (!_active) return;
  // Only the first kill sets the time; a repeated call does not move it.
  if (TargetMeasure* t = Target(target); t && !t->killed()) t->killedAt = SessionTime(clock);
}

SessionMeasures& CurrentSessionMeasures() {
  static SessionMeasures measures;
  return measures;
}

}  // namespace aimwell
