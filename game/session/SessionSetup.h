#pragma once
// What each stored session was played with: the mouse's cm/360, the horizontal field
// of view and the DPI. They are kept per mode under "SessionSetup_{mode}" (text, the
// compact JSON {"sessions":[{"cm360":25.98,"horizontalFov":103,"dpi":800}, null, ...]}),
// one entry per record of the mode's history and in the same order, so the history's
// own key stays exactly as it is. An entry is null for a session stored before its
// setup was kept, or played without a game scene that knew it. The list is trimmed in
// step with the history: it always holds as many entries as the history has records.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/session/TrainingMode.h"

namespace aimwell {

struct SessionSetup {
  float cm360 = 0.0f;          // the mouse's distance for a full turn, not aiming
  float horizontalFov = 0.0f;  // degrees
  float dpi = 0.0f;            // counts per inch

  bool operator==(const SessionSetup&) const = default;
};
using SessionSetups = std::vector<std::optional<SessionSetup>>;

/// The setup a session ending now is stored with: set by the game scene's settings
/// while it lives (cleared with it); none outside.
void SetCurrentSessionSetup(const std::optional<SessionSetup>& setup);
const std::optional<SessionSetup>& CurrentSessionSetup();

/// "SessionSetup_<mode>".
std::string SessionSetupKey(TrainingMode mode);

/// The setups of the mode's history records, aligned with `historySize` records
/// (oldest first): entries missing at the front are null, extra old ones dropped.
SessionSetups LoadSessionSetups(TrainingMode mode, std::size_t historySize);

/// Stores the setup of the session just appended to the mode's history: `before` is
/// the number of history records before it was appended, `after` the number after
/// the trimming (at most ten).
/// Runs inside the session's record update, against what `edit` reads.
void AppendSessionSetup(engine::PrefsEdit& edit, TrainingMode mode, std::size_t before, std::size_t after,
                        const std::optional<SessionSetup>& setup);

engine::JsonValue SessionSetupToJson(const std::optional<SessionSetup>& setup);
std::string WriteSessionSetups(const SessionSetups& setups);
/// Nothing when the text is not such a list.
std::optional<SessionSetups> ReadSessionSetups(std::string_view text);

}  // namespace aimwell
