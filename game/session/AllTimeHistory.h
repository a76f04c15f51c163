#pragma once
// Every session ever played, kept beside the ten-session histories: one row per
// session in the store's table "sessions" (its mode, final score, accuracy, date, when
// it ended, the setup it was played with and its breakdown) and its replay in
// "session_replays". Both rows are appended by the session's own record update, in
// the transaction that writes its high score and history, and are never trimmed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StoreTable.h"
#include "game/analysis/SessionBreakdown.h"
#include "game/session/SessionSetup.h"
#include "game/session/TrainingMode.h"

namespace aimwell {

inline constexpr engine::TableSchema SESSIONS_TABLE{
    "sessions",
    "id INTEGER PRIMARY KEY AUTOINCREMENT, mode TEXT NOT NULL, score INTEGER NOT NULL, accuracy REAL NOT NULL, "
    "date TEXT NOT NULL, ended_at INTEGER NOT NULL, cm360 REAL, fov REAL, dpi REAL, targets INTEGER, kills INTEGER, "
    "shots INTEGER, hits INTEGER, head_hits INTEGER, median_reaction REAL, best_reaction REAL, "
    "median_time_to_kill REAL, shots_per_kill REAL, head_shot_share REAL, time_on_target REAL"};
inline constexpr engine::TableSchema SESSION_REPLAYS_TABLE{
    "session_replays", "session_id INTEGER PRIMARY KEY NOT NULL, data BLOB NOT NULL"};

struct AllTimeSession {
  std::int64_t id = 0;  // the row's number: what --export-session and --replay take
  TrainingMode mode = TrainingMode::Flicking;
  std::int32_t score = 0;
  float accuracy = 0.0f;
  std::string date;          // "MM/dd HH:mm", as in the history
  std::int64_t endedAt = 0;  // seconds since 1970 (UTC)
  std::optional<SessionSetup> setup;
  std::optional<SessionBreakdown> breakdown;
};

/// Appends `session` (and its replay file bytes, when any) inside a record update.
void AppendAllTimeSession(engine::PrefsEdit& edit, const AllTimeSession& session,
                          const std::vector<std::uint8_t>& replay);

/// The sessions of `mode` (every mode when none), oldest first.
engine::Result<std::vector<AllTimeSession>> LoadAllTimeSessions(std::optional<TrainingMode> mode);
/// One session by its number; nothing when there is no such session.
engine::Result<std::optional<AllTimeSession>> LoadAllTimeSession(std::int64_t id);
/// The replay file bytes kept with session `id`; nothing when it has none.
engine::Result<std::optional<std::vector<std::uint8_t>>> LoadSessionReplay(std::int64_t id);

}  // namespace aimwell
