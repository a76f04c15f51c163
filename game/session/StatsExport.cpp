/*
 * Builds the export texts from the stored records. StatsJson and StatsCsv walk the named modes and
 * pair each history record with the setup at the same index, while the all-time rows come from
 * EverySession, which carries setup and breakdown inside each session. Floats in CSV go through
 * Number, and text that could contain a separator goes through CsvField. Nothing here writes to
 * the store; the functions return the finished text.
 */
#include "game/session/StatsExport.h"

#include <charconv>
#include <ctime>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/session/AllTimeHistory.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/HistoryJson.h"
#include "game/session/RecordKeys.h"
#include "game/session/SessionSetup.h"

namespace aimwell {

namespace {

// Gives the shortest text that reads back as the same float, so 25.98f becomes 25.98 rather than
// its widened double. A failed conversion leaves the field empty.
std::string Number(float value) {
  char text[64];
  auto written = std::to_chars(text, text + sizeof text, value);
  return written.ec == std::errc{} ? std::string(text, written.ptr) : std::string();
}

std::string Optional(const std::optional<float>& value) { return value ? Number(*value) : std::string(); }

// A figure that was not measured becomes null instead of 0, so a reader can tell it from a real
// zero.
engine::JsonValue OptionalJson(const std::optional<float>& value) {
  return value ? engine::JsonValue::Number(static_cast<double>(*value)) : engine::JsonValue();
}

engine::JsonValue BreakdownJson(const std::optional<SessionBreakdown>& b) {
  if (!b) return engine::JsonValue();
  engine::JsonValue o = engine::JsonValue::Object();
  o.Set("targets", engine::JsonValue::Integer(b->targets));
  o.Set("kills", engine::JsonValue::Integer(b->kills));
  o.Set("shots", engine::JsonValue::Integer(b->shots));
  o.Set("hits", engine::JsonValue::Integer(b->hits));
  o.Set("headHits", engine::JsonValue::Integer(b->headHits));
  o.Set("medianReaction", OptionalJson(b->medianReaction));
  o.Set("bestReaction", OptionalJson(b->bestReaction));
  o.Set("medianTimeToKill", OptionalJson(b->medianTimeToKill));
  o.Set("shotsPerKill", OptionalJson(b->shotsPerKill));
  o.Set("headShotShare", OptionalJson(b->headShotShare));
  o.Set("timeOnTarget", engine::JsonValue::Number(static_cast<double>(b->timeOnTarget)));
  return o;
}

// A history that cannot be read is logged and treated as empty, so the export still succeeds: the
// CSV then has only its header and the JSON an empty allTime list.
std::vector<AllTimeSession> EverySession() {
  engine::PlayerPrefs::WaitForWrites();  // the last session's rows may be on their way
  auto sessions = LoadAllTimeSessions(std::nullopt);
  if (!sessions) {
    engine::Log::Warning("The all-time history could not be read: " + sessions.error());
    return {};
  }
  return std::move(sessions.value());
}

}  // namespace

// The Z in the format is literal text, true only because gmtime_r breaks the time down in UTC. For
// example, 0 gives 1970-01-01T00:00:00Z.
std::string UtcStamp(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string AllTimeCsv() {
  std::string out =
      "id,mode,date,ended_at,score,accuracy,cm360,horizontal_fov,dpi,targets,kills,shots,hits,head_hits,"
      "median_reaction_s,best_reaction_s,median_time_to_kill_s,shots_per_kill,head_shot_share,time_on_target_s\n";
  for (const AllTimeSession& s : EverySession()) {
    // Only the mode and date are passed through CsvField; the other fields are numbers or a UTC
    // stamp, which hold no comma, quote or line break.
    out += std::to_string(s.id) + "," + CsvField(TrainingModeName(s.mode)) + "," + CsvField(s.date) + "," +
           UtcStamp(s.endedAt) + "," + std::to_string(s.score) + "," + Number(s.accuracy);
    // Without a setup, three bare commas stand for cm360, horizontal_fov and dpi, which keeps the
    // breakdown figures under their own headings.
    if (s.setup)
      out += "," + Number(s.setup->cm360) + "," + Number(s.setup->horizontalFov) + "," + Number(s.setup->dpi);
    else
      out += ",,,";
    if (const auto& b = s.breakdown) {
      // A breakdown fills eleven columns, from targets to time_on_target_s. A column added to the
      // header needs a field here and one more comma in the empty case, or the rows no longer
      // match it.
      out += "," + std::to_string(b->targets) + "," + std::to_string(b->kills) + "," + std::to_string(b->shots) + "," +
             std::to_string(b->hits) + "," + std::to_string(b->headHits) + "," + Optional(b->medianReaction) + "," +
             Optional(b->bestReaction) + "," + Optional(b->medianTimeToKill) + "," + Optional(b->shotsPerKill) + "," +
             Optional(b->headShotShare) + "," + Number(b->timeOnTarget);
    } else {
      out += ",,,,,,,,,,,";
    }
    out += "\n";
  }
  return out;
}

// Text without a comma, quote or line break is returned unchanged. Otherwise it is wrapped in
// quotes and each inner quote doubled: a,b becomes "a,b" and 5" x becomes "5"" x".
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string StatsJson() {
  engine::JsonValue modes = engine::JsonValue::Object();
  for (TrainingMode mode : ALL_TRAINING_MODES) {
    engine::JsonValue entry = engine::JsonValue::Object();
    // A mode with no stored high score is exported as 0, not left out.
    entry.Set("highScore", engine::JsonValue::Integer(engine::PlayerPrefs::GetInt(HighScoreKey(mode), 0)));
    const ModeHistory history = Gamedatamanager::LoadHistory(mode);
    // Passing the history's length makes the list come back with exactly one entry per session, so
    // both arrays can be read by the same index.
    const SessionSetups setups = LoadSessionSetups(mode, history.sessions.size());
    engine::JsonValue stored = ModeHistoryToJson(history);
    // Find points into `stored`, so the list is copied into the entry; a history without that
    // member exports an empty array.
    const engine::JsonValue* sessions = stored.Find("sessions");
    entry.Set("sessions", sessions ? *sessions : engine::JsonValue::Array());
    engine::JsonValue setupList = engine::JsonValue::Array();
    for (const auto& setup : setups) setupList.Append(SessionSetupToJson(setup));
    entry.Set("setups", std::move(setupList));
    modes.Set(TrainingModeName(mode), std::move(entry));
  }
  engine::JsonValue root = engine::JsonValue::Object();
  root.Set("modes", std::move(modes));
  engine::JsonValue allTime = engine::JsonValue::Array();
  for (const AllTimeSession& s : EverySession()) {
    engine::JsonValue o = engine::JsonValue::Object();
    o.Set("id", engine::JsonValue::Integer(s.id));
    o.Set("mode", engine::JsonValue::String(TrainingModeName(s.mode)));
    o.Set("score", engine::JsonValue::Integer(s.score));
    o.Set("accuracy", engine::JsonValue::Number(static_cast<double>(s.accuracy)));
    o.Set("date", engine::JsonValue::String(s.date));
    o.Set("endedAt", engine::JsonValue::String(UtcStamp(s.endedAt)));
    o.Set("setup", SessionSetupToJson(s.setup));
    o.Set("breakdown", BreakdownJson(s.breakdown));
    allTime.Append(std::move(o));
  }
  root.Set("allTime", std::move(allTime));
  return engine::WriteJson(root);
}

std::string StatsCsv() {
  std::string out = "mode,date,score,accuracy,cm360,horizontal_fov,dpi\n";
  // A mode with no stored sessions adds no row, so its high score shows up only in the JSON.
  for (TrainingMode mode : ALL_TRAINING_MODES) {
    const ModeHistory history = Gamedatamanager::LoadHistory(mode);
    const SessionSetups setups = LoadSessionSetups(mode, history.sessions.size());
    for (std::size_t i = 0; i < history.sessions.size(); ++i) {
      const SessionData& s = history.sessions[i];
      out += CsvField(TrainingModeName(mode)) + "," + CsvField(s.date) + "," + std::to_string(s.score) + "," +
             Number(s.accuracy);
      // The index test is a plain bounds guard, since the list was loaded at the history's length;
      // whether the setup is known decides which branch fills the columns.
      if (i < setups.size() && setups[i])
        out += "," + Number(setups[i]->cm360) + "," + Number(setups[i]->horizontalFov) + "," + Number(setups[i]->dpi);
      else
        out += ",,,";
      out += "\n";
    }
  }
  return out;
}

}  // namespace aimwell
