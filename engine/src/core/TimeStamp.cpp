/*
 * Formats the current time, local or UTC, with a strftime pattern.
 */
#include "engine/core/TimeStamp.h"

#include <ctime>

namespace engine {
namespace {

std::string Format(const std::tm& when, const char* pattern) {
  char text[64];
  // strftime returns 0 when the text and its terminator do not fit in 64 bytes, so the result is
  // then empty.
  const std::size_t length = std::strftime(text, sizeof text, pattern, &when);
  return std::string(text, length);
}

}  // namespace

std::string LocalTimeStamp(const char* pattern) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Format(local, pattern);
}

std::string UtcTimeStamp(const char* pattern) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return Format(utc, pattern);
}

}  // namespace engine
