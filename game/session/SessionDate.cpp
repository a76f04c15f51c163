/*
 * Formats a moment as local time, with a fixed all-zero stamp when the conversion to local time
 * fails.
 */
#include "game/session/SessionDate.h"

#include <cstdio>
#include <ctime>

namespace aimwell {

std::string FormatSessionDate(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  if (!localtime_r(&t, &local)) return "00/00 00:00";
  char text[64];
  // tm_mon counts from 0, so March is 2 and prints as 03.
  std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
  return text;
}

std::string CurrentSessionDate() { return FormatSessionDate(std::chrono::system_clock::now()); }

}  // namespace aimwell
