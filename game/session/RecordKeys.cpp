/*
 * Turns modes into the text of their storage keys and back. The lookup and both key builders go
 * through TrainingModeName, so changing a mode's spelling there would leave its stored records
 * under the old key.
 */
#include "game/session/RecordKeys.h"

#include <cstdint>

namespace aimwell {

std::string TrainingModeName(TrainingMode mode) {
  const ModeRules& rules = RulesFor(mode);
  if (rules.name[0] != '\0') return rules.name;
  return std::to_string(static_cast<std::int32_t>(mode));
}

std::optional<TrainingMode> TrainingModeFromName(std::string_view name) {
  for (TrainingMode m : ALL_TRAINING_MODES)
    if (TrainingModeName(m) == name) return m;
  return std::nullopt;
}

std::string HighScoreKey(TrainingMode mode) { return "HighScore_" + TrainingModeName(mode); }
std::string HistoryKey(TrainingMode mode) { return "History_" + TrainingModeName(mode); }

}  // namespace aimwell
