#pragma once
// The records one finished session leaves: the mode's high score when beaten and the
// session appended to the mode's history (the last ten kept). Both are written by one
// store update, so they reach the file in one transaction, and the update re-reads
// both keys under the store's write lock: a second instance running on the same data
// folder adds its sessions instead of overwriting them.
//
// Nothing stored is lost because it could not be read: a high score of another type,
// or a history with records that cannot be read, is copied under
// "<key>_Unreadable_<yyyyMMddHHmmss>" (and a warning names the copy) before it is
// replaced. A history keeps the records that can be read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "game/analysis/SessionBreakdown.h"
#include "game/session/SessionSetup.h"
#include "game/session/TrainingMode.h"

namespace aimwell {

struct SessionRecord {
  TrainingMode mode = TrainingMode::Flicking;
  std::int32_t score = 0;
  float accuracy = 0.0f;
  std::string date;         // "MM/dd HH:mm"
  std::string backupStamp;  // "yyyyMMddHHmmss", names the copy of a record that could not be read
  bool highScore = true;    // update the high score
  bool history = true;      // append to the history
  /// What the session was played with, appended beside the history in step with it
  /// ("SessionSetup_<mode>"); none when no game scene knew it.
  std::optional<SessionSetup> setup;
  /// What the session's measures say, and its replay file; both go with the session
  /// into the all-time history (AllTimeHistory.h), appended beside the history.
  std::optional<SessionBreakdown> breakdown;
  std::vector<std::uint8_t> replay;
  std::int64_t endedAt = 0;  // seconds since 1970 (UTC)
};

/// What a session does to the stored records, against whatever `edit` reads.
void ApplySessionRecord(engine::PrefsEdit& edit, const SessionRecord& record);

/// Sets aside every mode's history whose stored text is longer than
/// MAX_HISTORY_TEXT_BYTES (kept as an unreadable one, an empty history in its place),
/// so no later frame has to copy or parse it. Run once when the game starts.
void SetAsideOversizedHistories(std::string_view backupStamp);
/// The key under which an unreadable record is kept: "<key>_Unreadable_<stamp>".
std::string UnreadableKey(std::string_view key, std::string_view stamp);
/// The present local time as "yyyyMMddHHmmss".
std::string CurrentBackupStamp();

}  // namespace aimwell
