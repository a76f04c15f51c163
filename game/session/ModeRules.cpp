#include "game/session/ModeRules.h"

namespace aimwell {

const ModeRules& RulesFor(Gamedatamanager::TrainingMode mode) {
  for (const ModeRules& rules : MODE_TABLE)
    if (rules.mode == mode) return rules;
  return UNNAMED_MODE_RULES;
}

const ModeRules& CurrentModeRules() { return RulesFor(Gamedatamanager::CurrentModeOrDefault()); }

}  // namespace aimwell
