#pragma once
// Names of the training modes and the preference keys of the stored records. A key is
// a fixed prefix and the mode's name as the enumeration spells it ("HighScore_Flicking");
// a mode number without a name is written as its decimal ("HighScore_7").

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/session/ModeRules.h"
#include "game/session/TrainingMode.h"

namespace aimwell {

/// The named modes (the rows of the mode table) in enumeration order.
inline constexpr std::array<TrainingMode, MODE_TABLE.size()> ALL_TRAINING_MODES = [] {
  std::array<TrainingMode, MODE_TABLE.size()> modes{};
  for (std::size_t i = 0; i < MODE_TABLE.size(); ++i) modes[i] = MODE_TABLE[i].mode;
  return modes;
}();

/// "Flicking" ... "Strafing"; any other number as its decimal ("7", "-1").
std::string TrainingModeName(TrainingMode mode);
/// The named mode spelled exactly like this, or nothing.
std::optional<TrainingMode> TrainingModeFromName(std::string_view name);

/// "HighScore_<mode>": 32-bit integer, the best final score of the mode.
std::string HighScoreKey(TrainingMode mode);
/// "History_<mode>": text, the compact JSON of the mode's ModeHistory.
std::string HistoryKey(TrainingMode mode);

}  // namespace aimwell
