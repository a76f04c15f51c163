/*
 * Reads a numeric setting and accepts it only if it has the right type and lies within the
 * inclusive bounds; otherwise it warns and returns the default. The stored value is left as it is,
 * so each later read of a bad one reports it again.
 */
#include "game/settings/StoredSetting.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace aimwell {
namespace {

template <typename T>
std::string Text(T value) {
  // 32 characters hold any value used here, such as -2147483648 with 11, so the conversion result
  // is not checked.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

template <typename T>
void WarnReplaced(const char* key, const std::string& found, T min, T max, T defaultValue) {
  engine::Log::Warning("Setting " + std::string(key) + " holds " + found + ", not a value from " + Text(min) + " to " +
                       Text(max) + "; using its default " + Text(defaultValue));
}

}  // namespace

float ReadStoredSetting(const char* key, float defaultValue, float min, float max) {
  if (!engine::PlayerPrefs::HasKey(key)) return defaultValue;
  // Two defaults tell a key of another type from a stored float.
  const float stored = engine::PlayerPrefs::GetFloat(key, 0.0f);
  // A key of another type echoes both defaults, 0 and then 1, while a stored 0 answers 0 both
  // times.
  const bool otherType = stored == 0.0f && engine::PlayerPrefs::GetFloat(key, 1.0f) == 1.0f;
  if (!otherType && std::isfinite(stored) && stored >= min && stored <= max) return stored;
  WarnReplaced(key, otherType ? std::string("a value of another type") : Text(stored), min, max, defaultValue);
  return defaultValue;
}

std::int32_t ReadStoredSetting(const char* key, std::int32_t defaultValue, std::int32_t min, std::int32_t max) {
  if (!engine::PlayerPrefs::HasKey(key)) return defaultValue;
  const std::int32_t stored = engine::PlayerPrefs::GetInt(key, 0);
  // The same probe with integers; a nonzero first answer settles it without a second read.
  const bool otherType = stored == 0 && engine::PlayerPrefs::GetInt(key, 1) == 1;
  if (!otherType && stored >= min && stored <= max) return stored;
  WarnReplaced(key, otherType ? std::string("a value of another type") : Text(stored), min, max, defaultValue);
  return defaultValue;
}

}  // namespace aimwell
