#pragma once
// The records a player takes away (--export-stats): every mode's high score and
// stored sessions with the setup each was played with, as JSON
//   {"modes":{"Flicking":{"highScore":0,"sessions":[...],
//    "setups":[{"cm360":..,"horizontalFov":..,"dpi":..} or null, ...]}, ...}}
// with "sessions" exactly as stored and "setups" beside it, one per session in the
// same order (null where unknown); or as CSV: a header, then one row per stored
// session, modes in enumeration order and sessions oldest first:
//   mode,date,score,accuracy,cm360,horizontal_fov,dpi
// Fields holding a comma, a double quote or a line break are quoted, inner quotes
// doubled; an unknown setup leaves its fields empty. Numbers use "." whatever the locale.
//
// Every session ever played (the all-time history) comes with them: in the JSON as
// "allTime", a list beside "modes" of {"id","mode","score","accuracy","date","endedAt"
// (UTC, "2027-01-02T16:22:39Z"),"setup" (or null),"breakdown" (or null)}, oldest first;
// as CSV on its own (AllTimeCsv, --format all-time-csv), one row per session:
//   id,mode,date,ended_at,score,accuracy,cm360,horizontal_fov,dpi,targets,kills,shots,hits,
//   head_hits,median_reaction_s,best_reaction_s,median_time_to_kill_s,shots_per_kill,
//   head_shot_share,time_on_target_s
// with a figure nothing measured left empty.

#include <cstdint>
#include <string>
#include <string_view>

namespace aimwell {

std::string StatsJson();
std::string StatsCsv();
std::string AllTimeCsv();
/// "2027-01-02T16:22:39Z" for seconds since 1970.
std::string UtcStamp(std::int64_t seconds);
/// One CSV field, quoted when it needs to be.
std::string CsvField(std::string_view text);

}  // namespace aimwell
