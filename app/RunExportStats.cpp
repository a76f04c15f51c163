#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Runs.h"
#include "engine/core/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/HistoryJson.h"
#include "game/session/RecordKeys.h"

namespace aimwell::app {
namespace {

// {"modes":{"Flicking":{"highScore":0,"sessions":[...]}, ...}} with the modes in
// enumeration order and each history as stored.
std::string StatsJson() {
  engine::JsonValue modes = engine::JsonValue::Object();
  for (Gamedatamanager::TrainingMode mode : ALL_TRAINING_MODES) {
    engine::JsonValue entry = engine::JsonValue::Object();
    entry.Set("highScore", engine::JsonValue::Integer(engine::PlayerPrefs::GetInt(HighScoreKey(mode), 0)));
    engine::JsonValue history = ModeHistoryToJson(Gamedatamanager::LoadHistory(mode));
    const engine::JsonValue* sessions = history.Find("sessions");
    entry.Set("sessions", sessions ? *sessions : engine::JsonValue::Array());
    modes.Set(TrainingModeName(mode), std::move(entry));
  }
  engine::JsonValue root = engine::JsonValue::Object();
  root.Set("modes", std::move(modes));
  return engine::WriteJson(root);
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace

int RunExportStats(const Options& options) {
  engine::Engine engine;
  std::string line;
  {
    // A store that cannot be read is this run's failure, told in one line below
    // rather than as the game's log line.
    engine::LogCapture quiet;
    if (!Boot(options, engine)) return 1;
    if (!engine::PlayerPrefs::isOpen()) {
      std::fprintf(stderr, "aimwell: cannot export the records: %s\n", engine::PlayerPrefs::openError().c_str());
      Shutdown(engine);
      return 1;
    }
    line = StatsJson() + "\n";
  }
  Shutdown(engine);

  if (options.exportFile.empty()) {
    errno = 0;
    const bool written = std::fputs(line.c_str(), stdout) >= 0;
    if (std::fflush(stdout) == 0 && written) return 0;
    const int err = errno;
    std::fprintf(stderr, "aimwell: cannot write the records to standard output: %s\n",
                 err ? std::strerror(err) : "write failed");
    return 1;
  }
  errno = 0;
  if (!WriteFile(options.exportFile, line)) {
    const int err = errno;
    std::fprintf(stderr, "aimwell: cannot write '%s': %s\n", options.exportFile.c_str(),
                 err ? std::strerror(err) : "write failed");
    return 1;
  }
  return 0;
}

}  // namespace aimwell::app
