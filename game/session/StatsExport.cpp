#include "game/session/StatsExport.h"

#include <charconv>

#include "engine/storage/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/HistoryJson.h"
#include "game/session/RecordKeys.h"
#include "game/session/SessionSetup.h"

namespace aimwell {

namespace {

std::string Number(float value) {
  char text[64];
  auto written = std::to_chars(text, text + sizeof text, value);
  return written.ec == std::errc{} ? std::string(text, written.ptr) : std::string();
}

}  // namespace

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
    entry.Set("highScore", engine::JsonValue::Integer(engine::PlayerPrefs::GetInt(HighScoreKey(mode), 0)));
    const ModeHistory history = Gamedatamanager::LoadHistory(mode);
    const SessionSetups setups = LoadSessionSetups(mode, history.sessions.size());
    engine::JsonValue stored = ModeHistoryToJson(history);
    const engine::JsonValue* sessions = stored.Find("sessions");
    entry.Set("sessions", sessions ? *sessions : engine::JsonValue::Array());
    engine::JsonValue setupList = engine::JsonValue::Array();
    for (const auto& setup : setups) setupList.Append(SessionSetupToJson(setup));
    entry.Set("setups", std::move(setupList));
    modes.Set(TrainingModeName(mode), std::move(entry));
  }
  engine::JsonValue root = engine::JsonValue::Object();
  root.Set("modes", std::move(modes));
  return engine::WriteJson(root);
}

std::string StatsCsv() {
  std::string out = "mode,date,score,accuracy,cm360,horizontal_fov,dpi\n";
  for (TrainingMode mode : ALL_TRAINING_MODES) {
    const ModeHistory history = Gamedatamanager::LoadHistory(mode);
    const SessionSetups setups = LoadSessionSetups(mode, history.sessions.size());
    for (std::size_t i = 0; i < history.sessions.size(); ++i) {
      const SessionData& s = history.sessions[i];
      out += CsvField(TrainingModeName(mode)) + "," + CsvField(s.date) + "," + std::to_string(s.score) + "," +
             Number(s.accuracy);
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
