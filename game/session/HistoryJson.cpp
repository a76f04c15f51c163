/*
 * Turns a mode's session history into JSON text and back. Writing builds a JSON tree record by
 * record and then serialises it. Reading parses the text and walks the records from the newest
 * back, so that the newest readable ones fill the limited list. The lenient reader does all the
 * work and marks losses in `complete`; the strict one calls it and turns any loss into no result.
 */
#include "game/session/HistoryJson.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/session/ShortestFloat.h"

namespace aimwell {
namespace {

std::optional<std::int32_t> ReadScore(const engine::JsonValue& v) {
  if (v.type() == engine::JsonValue::Type::Integer) {
    const std::int64_t i = v.asInteger();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return static_cast<std::int32_t>(i);
  }
  if (v.type() == engine::JsonValue::Type::Number) {
    const double d = v.asNumber();
    // 300.0 passes and 300.5 does not. NaN and infinities are refused before the cast, which would
    // be undefined for them.
    if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
    // Both limits are exact as doubles, so 2147483647.0 is accepted and 2147483648.0 is refused.
    if (d < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        d > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
      return std::nullopt;
    return static_cast<std::int32_t>(d);
  }
  return std::nullopt;
}

std::optional<float> ReadAccuracy(const engine::JsonValue& v) {
  if (!v.isNumber()) return std::nullopt;
  const double d = v.asNumber();
  // Out of float range would not convert; no accuracy is that large anyway.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(d);
}

}  // namespace

engine::JsonValue ModeHistoryToJson(const ModeHistory& history) {
  engine::JsonValue sessions = engine::JsonValue::Array();
  for (const SessionData& s : history.sessions) {
    engine::JsonValue record = engine::JsonValue::Object();
    record.Set("score", engine::JsonValue::Integer(s.score));
    record.Set("accuracy", engine::JsonValue::Number(ShortestFloat(s.accuracy)));
    record.Set("date", engine::JsonValue::String(s.date));
    sessions.Append(std::move(record));
  }
  engine::JsonValue root = engine::JsonValue::Object();
  root.Set("sessions", std::move(sessions));
  return root;
}

std::string WriteModeHistory(const ModeHistory& history) { return engine::WriteJson(ModeHistoryToJson(history)); }

namespace {

std::optional<SessionData> ReadRecord(const engine::JsonValue& record) {
  if (!record.isObject()) return std::nullopt;
  const engine::JsonValue* score = record.Find("score");
  const engine::JsonValue* accuracy = record.Find("accuracy");
  const engine::JsonValue* date = record.Find("date");
  // The pointers are tested before they are dereferenced below; members with other names are
  // ignored.
  if (!score || !accuracy || !date || !date->isString()) return std::nullopt;
  std::optional<std::int32_t> s = ReadScore(*score);
  std::optional<float> a = ReadAccuracy(*accuracy);
  if (!s || !a) return std::nullopt;
  return SessionData{*s, *a, date->asString()};
}

}  // namespace

HistoryReading ReadModeHistoryLenient(std::string_view text) {
  HistoryReading reading;
  if (text.size() > MAX_HISTORY_TEXT_BYTES) {
    reading.complete = false;
    return reading;
  }
  engine::Result<engine::JsonValue> parsed = engine::ParseJson(text);
  // `sessions` points into `parsed`, which must therefore stay alive and unchanged until the loop
  // is done.
  const engine::JsonValue* sessions = parsed.ok() && parsed->isObject() ? parsed->Find("sessions") : nullptr;
  if (!sessions || !sessions->isArray()) {
    reading.complete = false;
    return reading;
  }
  // Every record is checked, only the last ten readable ones are kept.
  std::vector<SessionData>& kept = reading.history.sessions;
  kept.reserve(MAX_HISTORY_SESSIONS);
  // The test comes before the decrement, so the unsigned index never wraps inside the body, and an
  // empty array skips it.
  for (std::size_t i = sessions->size(); i-- > 0;) {
    const engine::JsonValue& item = (*sessions)[i];
    if (kept.size() == MAX_HISTORY_SESSIONS) {
      // With 12 readable records, indices 1 and 0 end up here and `complete` stays true; an
      // unreadable one among them still clears it.
      if (!ReadRecord(item)) reading.complete = false;
    } else if (std::optional<SessionData> record = ReadRecord(item)) {
      kept.push_back(std::move(*record));
    } else {
      reading.complete = false;
    }
  }
  // The records were collected newest first; this restores the oldest-first order.
  std::reverse(kept.begin(), kept.end());
  return reading;
}

std::optional<ModeHistory> ReadModeHistory(std::string_view text) {
  HistoryReading reading = ReadModeHistoryLenient(text);
  if (!reading.complete) return std::nullopt;
  // The move is needed because a member of a local is not moved implicitly on return.
  return std::move(reading.history);
}

}  // namespace aimwell
