#include "game/session/RecordKeys.h"

#include <cstdint>

namespace aimwell {

std::string TrainingModeName(Gamedatamanager::TrainingMode mode) {
  using M = Gamedatamanager::TrainingMode;
  switch (mode) {
    case M::Flicking:
      return "Flicking";
    case M::Tracking:
      return "Tracking";
    case M::Switching:
      return "Switching";
    case M::Headshot:
      return "Headshot";
    case M::Strafing:
      return "Strafing";
  }
  return std::to_string(static_cast<std::int32_t>(mode));
}

std::string_view TrainingModeDescription(Gamedatamanager::TrainingMode mode) {
  using M = Gamedatamanager::TrainingMode;
  switch (mode) {
    case M::Flicking:
      return "Pistol, one shot per click \u00B7 one standing bot \u00B7 100 per kill, +50 for the head";
    case M::Tracking:
      return "Rifle, hold fire \u00B7 one moving bot that never dies \u00B7 1000 points a second on it";
    case M::Switching:
      return "Pistol \u00B7 four standing bots, each replaced after its kill \u00B7 100 per kill, +50 head";
    case M::Headshot:
      return "Pistol \u00B7 four standing bots, only head hits count \u00B7 100 per kill, +50 head";
    case M::Strafing:
      return "Rifle, 20 shots a second \u00B7 one moving bot \u00B7 keep moving: standing still costs 50 a second";
  }
  return "";
}

std::optional<Gamedatamanager::TrainingMode> TrainingModeFromName(std::string_view name) {
  for (Gamedatamanager::TrainingMode m : ALL_TRAINING_MODES)
    if (TrainingModeName(m) == name) return m;
  return std::nullopt;
}

std::string HighScoreKey(Gamedatamanager::TrainingMode mode) { return "HighScore_" + TrainingModeName(mode); }
std::string HistoryKey(Gamedatamanager::TrainingMode mode) { return "History_" + TrainingModeName(mode); }

}  // namespace aimwell
