#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Runs.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/session/StatsExport.h"

namespace aimwell::app {
namespace {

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
    if (!engine::PlayerPrefs::isOpen() && !engine::PlayerPrefs::readOnly()) {
      std::fprintf(stderr, "aimwell: cannot export the records: %s\n", engine::PlayerPrefs::openError().c_str());
      Shutdown(engine);
      return 1;
    }
    // A store that can only be read is exported as it is; the note says why it is read-only.
    if (engine::PlayerPrefs::readOnly())
      std::fprintf(stderr, "aimwell: note: %s\n", engine::PlayerPrefs::openError().c_str());
    line = options.exportFormat == "csv"            ? StatsCsv()
           : options.exportFormat == "all-time-csv" ? AllTimeCsv()
                                                    : StatsJson() + "\n";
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
