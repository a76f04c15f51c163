#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Runs.h"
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
  if (!Boot(options, engine)) return 1;
  const std::string line = options.exportFormat == "csv" ? StatsCsv() : StatsJson() + "\n";
  Shutdown(engine);

  if (options.exportFile.empty()) {
    std::fputs(line.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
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
