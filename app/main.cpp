#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runs.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopProcess.h"

int main(int argc, char** argv) {
  using namespace aimwell::app;
  // What only the application knows, told to the engine before anything runs.
  engine::Application::SetVersion(AIMWELL_VERSION);
  engine::desktop::PrepareStandardStreams();
  engine::Application::SetAssetDir(engine::desktop::AssetDirBesideExecutable(AIMWELL_ASSET_DIR));
  std::vector<std::string> args(argv + 1, argv + argc);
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
  if (o.exportStats) return RunExportStats(o);
  if (o.autoplay) return RunAutoplay(o);
  if (o.headless) return RunHeadless(o);
  return RunWindow(o);
}
