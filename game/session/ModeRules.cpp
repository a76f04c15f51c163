#include "game/session/ModeRules.h"

#include "game/session/Gamedatamanager.h"

namespace aimwell {

std::string ModeMenuLine(const ModeRules& rules) {
  const ModeScoring& s = rules.scoring;
  std::string scoring;
  // What the mode scores by: aim time with the tracking beam, else kills; where the
  // player walks, the line warns of the penalty instead.
  if (rules.fire == ModeFire::TrackingBeam)
    scoring = std::to_string(static_cast<std::int64_t>(s.trackingScorePerSecond)) + " points a second on it";
  else if (rules.playerWalks && s.standingPenalty != 0)
    scoring = "keep moving: standing still costs " + std::to_string(-s.standingPenalty) + " a second";
  else
    scoring = std::to_string(s.scorePerKill) + " per kill, +" + std::to_string(s.headKillBonus) + " for the head";
  return std::string(rules.description) + " \u00B7 " + scoring;
}

const ModeRules& RulesFor(TrainingMode mode) {
  for (const ModeRules& rules : MODE_TABLE)
    if (rules.mode == mode) return rules;
  return UNNAMED_MODE_RULES;
}

const ModeRules& CurrentModeRules() { return RulesFor(Gamedatamanager::CurrentModeOrDefault()); }

}  // namespace aimwell
