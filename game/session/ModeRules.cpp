#include "game/session/ModeRules.h"

#include "game/session/Gamedatamanager.h"

namespace aimwell {

const ModeRules& RulesFor(TrainingMode mode) {
  for (const ModeRules& rules : MODE_TABLE)
    if (rules.mode == mode) return rules;
  return UNNAMED_MODE_RULES;
}

const ModeRules& CurrentModeRules() { return RulesFor(Gamedatamanager::CurrentModeOrDefault()); }

}  // namespace aimwell
