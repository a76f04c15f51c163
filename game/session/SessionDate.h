#pragma once
// The date stamp of a stored session: local time as "MM/dd HH:mm" (two-digit month,
// "/", two-digit day, a space, 24-hour clock, ":", minutes), e.g. "03/07 14:05".
// Nothing reads it back; it is kept for the record.

#include <chrono>
#include <string>

namespace aimwell {

std::string FormatSessionDate(std::chrono::system_clock::time_point when);
/// The present moment, formatted.
std::string CurrentSessionDate();

}  // namespace aimwell
