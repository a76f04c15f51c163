#pragma once
// The training modes. The value names are part of the preference keys
// ("HighScore_Flicking", see RecordKeys.h); what each mode does is its row in the mode
// table (ModeRules.h). The session manager names it as Gamedatamanager::TrainingMode.

#include <cstdint>

namespace aimwell {

enum class TrainingMode : std::int32_t { Flicking = 0, Tracking = 1, Switching = 2, Headshot = 3, Strafing = 4 };

}  // namespace aimwell
