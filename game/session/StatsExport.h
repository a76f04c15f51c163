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

#include <string>
#include <string_view>

namespace aimwell {

std::string StatsJson();
std::string StatsCsv();
/// One CSV field, quoted when it needs to be.
std::string CsvField(std::string_view text);

}  // namespace aimwell
