#pragma once
// The stored form of a ModeHistory: the compact JSON object
//   {"sessions":[{"score":333,"accuracy":33.333336,"date":"03/07 14:05"}, ...]}
// with the records oldest first and their members in this order. "accuracy" is
// written as the shortest decimal that reads back as the same 32-bit float; readers
// take any JSON number form for it, and "score" as an integer (or a number with an
// integral value).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/Json.h"
#include "game/session/ModeHistory.h"

namespace aimwell {

engine::JsonValue ModeHistoryToJson(const ModeHistory& history);
std::string WriteModeHistory(const ModeHistory& history);

/// Nothing when the text is not a ModeHistory: malformed JSON, no "sessions" array,
/// or a record without its three members of the right types.
std::optional<ModeHistory> ReadModeHistory(std::string_view text);

/// The longest stored history text that is read (bytes). Ten records take well under
/// a kilobyte; a longer text (a history grown by hand or by another program) is not
/// parsed but set aside like an unreadable one.
constexpr std::size_t MAX_HISTORY_TEXT_BYTES = std::size_t{1} << 20;

/// A history read as far as it goes: the last MAX_HISTORY_SESSIONS records that read
/// well, in their order, and whether anything was left out (records that could not be
/// read, or text that is no history at all or longer than MAX_HISTORY_TEXT_BYTES,
/// which gives an empty list). Older readable records beyond the last ten are dropped
/// without counting as left out: a save keeps only ten anyway.
struct HistoryReading {
  ModeHistory history;
  bool complete = true;
};
HistoryReading ReadModeHistoryLenient(std::string_view text);

}  // namespace aimwell
