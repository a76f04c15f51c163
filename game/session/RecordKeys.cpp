#include "game/session/RecordKeys.h"

#include <cstdint>

namespace aimwell {

std::string TrainingModeName(Gamedatamanager::TrainingMode mode) {
  const ModeRules& rules = RulesFor(mode);
  if (rules.name[0] != '\0') return rules.name;
  return std::to_string(static_cast<std::int32_t>(mode));
}

std::optional<Gamedatamanager::TrainingMode> TrainingModeFromName(std::string_view name) {
  for (Gamedatamanager::TrainingMode m : ALL_TRAINING_MODES)
    if (TrainingModeName(m) == name) return m;
  return std::nullopt;
}

std::string HighScoreKey(Gamedatamanager::TrainingMode mode) { return "HighScore_" + TrainingModeName(mode); }
std::string HistoryKey(Gamedatamanager::TrainingMode mode) { return "History_" + TrainingModeName(mode); }

}  // namespace aimwell
