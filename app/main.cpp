#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runs.h"
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "engine/platform/Application.h"
#include "engine/platform/AssetDir.h"
#include "engine/platform/DesktopProcess.h"

namespace {
// The log's level (--log-level, else AIMWELL_LOG, else info) and its file; a bad
// AIMWELL_LOG or a file that cannot be opened is said on stderr and the game goes on.
void StartLog(const aimwell::app::Options& o) {
  engine::Log::SetThreadName("main");
  const char* env = std::getenv("AIMWELL_LOG");
  std::optional<engine::LogLevel> level = o.logLevel;
  if (!level && env && *env) {
    level = engine::ParseLogLevel(env);
    if (!level)
      engine::Log::Warning(std::string("AIMWELL_LOG must be debug, info, warning or error (not '") + env +
                           "'); logging at info");
  }
  engine::Log::SetMinimumLevel(level.value_or(engine::LogLevel::Info));
  auto file = engine::LogFile::Open(engine::DefaultLogFilePath());
  if (!file.ok()) engine::Log::Warning(file.error() + "; logging to stderr only");
}
}  // namespace

int main(int argc, char** argv) {
  using namespace aimwell::app;
  // What only the application knows, told to the engine before anything runs.
  engine::Application::SetVersion(AIMWELL_VERSION);
  engine::desktop::PrepareStandardStreams();
  const std::vector<std::string> args = engine::desktop::CommandLineArguments(argc, argv);
  ParseResult parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  const Options& o = parsed.options;
  if (o.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("aimwell %s\n", engine::Application::version().c_str());
    return 0;
  }
  if (o.man) {
    std::fputs(ManualPage().c_str(), stdout);
    return 0;
  }
  StartLog(o);
  engine::Application::SetAssetDir(engine::LocateAssetDir());
  if (o.exportStats) return RunExportStats(o);
  if (!o.exportSession.empty()) return RunExportSession(o);
  if (!o.replay.empty()) return RunReplay(o);
  if (o.autoplay) return RunAutoplay(o);
  if (o.headless) return RunHeadless(o);
  return RunWindow(o);
}
