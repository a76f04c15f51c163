#pragma once
// The facts of one training session, per target and per shot, recorded while it is
// played: when each target appeared, when the crosshair first reached it (reaction),
// its first hit and its kill (time-to-kill), the shots meant for it, its hits and
// head hits; for each shot where it went against the nearest target's centre and
// whether it hit; and the time the crosshair spent on a target in each second of the
// session. Times are seconds of game time since the session started.
//
// Storage is reserved once, so recording never allocates during play: beyond the
// capacities below, targets and shots are still counted but no longer detailed.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/analysis/AimError.h"

namespace aimwell {

struct TargetMeasure {
  static constexpr float NEVER = -1.0f;
  float appearedAt = 0.0f;
  float firstOnAt = NEVER;  // the crosshair first on any part of it
  float firstHitAt = NEVER;
  float killedAt = NEVER;
  std::int32_t shots = 0;  // shots whose nearest target it was
  std::int32_t hits = 0;
  std::int32_t headHits = 0;

  bool reached() const { return firstOnAt >= 0.0f; }
  bool killed() const { return killedAt >= 0.0f; }
  float reaction() const { return firstOnAt - appearedAt; }
  float timeToKill() const { return killedAt - appearedAt; }
};

struct ShotMeasure {
  float at = 0.0f;
  AimError error;            // against the nearest target's centre; 0 when there was none
  std::int32_t target = -1;  // the nearest target, -1 when none was up
  bool hit = false;
  bool head = false;
};

class SessionMeasures {
 public:
  static constexpr std::size_t MAX_TARGETS = 4096;
  static constexpr std::size_t MAX_SHOTS = 16384;
  static constexpr std::size_t MAX_SECONDS = 3600;

  SessionMeasures();

  /// Forgets the last session; `clock` is the game clock (seconds) at the start.
  void Begin(double clock);
  bool active() const { return _active; }
  /// Counts the sessions begun, so a recorder can tell its session's numbers from another's.
  std::uint64_t sessionNumber() const { return _sessionNumber; }
  /// Ends the recording (at the session's end); the figures stay.
  void End() { _active = false; }

  /// A target appeared; returns its number (-1 once MAX_TARGETS are detailed).
  std::int32_t TargetAppeared(double clock);
  /// One frame of play: the crosshair is on `target` (-1 when on none) for `seconds`.
  void CrosshairOn(std::int32_t target, double clock, float seconds);
  /// A shot counted by the weapon: the nearest target (-1 none), the error against
  /// its centre, and whether it hit (the head).
  void Shot(double clock, std::int32_t nearest, AimError error, bool hit, bool head);
  void TargetKilled(std::int32_t target, double clock);

  const std::vector<TargetMeasure>& targets() const { return _targets; }
  const std::vector<ShotMeasure>& shots() const { return _shots; }
  /// Seconds of aim on a target in each whole second of the session so far.
  const std::vector<float>& onTargetPerSecond() const { return _onTarget; }
  /// Shots and targets beyond the detailed capacities.
  std::int64_t shotsNotDetailed() const { return _shotsNotDetailed; }
  std::int64_t targetsNotDetailed() const { return _targetsNotDetailed; }

 private:
  float SessionTime(double clock) const { return static_cast<float>(clock - _startClock); }
  TargetMeasure* Target(std::int32_t index);

  bool _active = false;
  std::uint64_t _sessionNumber = 0;
  double _startClock = 0.0;
  std::vector<TargetMeasure> _targets;
  std::vector<ShotMeasure> _shots;
  std::vector<float> _onTarget;
  std::int64_t _shotsNotDetailed = 0;
  std::int64_t _targetsNotDetailed = 0;
};

/// The measures of the session being played (or the last one played).
SessionMeasures& CurrentSessionMeasures();

}  // namespace aimwell
