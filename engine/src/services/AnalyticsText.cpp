/*
 * Builds the two texts of an analytics event: a readable log line and a JSON object with the
 * event's name, its single parameter and a UTC time.
 */
#include "services/AnalyticsText.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/storage/Json.h"

namespace engine {
namespace {

std::string ShortestNumber(float value) {
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float:
  // 100.0f gives "100". It adds no terminating zero, so the string ends at r.ptr.
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

std::string IsoUtc(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  // gmtime_r returns null for a year it cannot represent; the fixed text keeps the field a
  // well-formed time.
  if (!gmtime_r(&t, &utc)) return "1970-01-01T00:00:00Z";
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

}  // namespace

std::string AnalyticsLogLine(std::string_view eventName, std::string_view parameterName, float value) {
  return "Analytics event: " + std::string(eventName) + " (" + std::string(parameterName) + " = " +
         ShortestNumber(value) + ")";
}

std::string AnalyticsJsonLine(std::string_view eventName, std::string_view parameterName, float value,
                              std::chrono::system_clock::time_point when) {
  JsonValue params = JsonValue::Object();
  params.Set(std::string(parameterName), JsonValue::Number(static_cast<double>(value)));
  JsonValue line = JsonValue::Object();
  line.Set("event", JsonValue::String(std::string(eventName)));
  line.Set("params", std::move(params));
  line.Set("time", JsonValue::String(IsoUtc(when)));
  return WriteJson(line);
}

}  // namespace engine
