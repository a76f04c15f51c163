#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Runs.h"
#include "engine/core/FrameLog.h"
#include "engine/core/Random.h"
#include "engine/platform/DesktopHost.h"
#include "engine/render/Render.h"
#include "engine/render/Screenshot.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/ReplaySource.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/Scenes.h"
#include "game/services/DesktopAdServices.h"
#include "game/session/Gamedatamanager.h"
#include "game/settings/RenderScaleSetting.h"
#include "game/ui/FirstLookSetup.h"
#include "game/ui/PerfOverlay.h"

namespace aimwell::app {
namespace {

// With --autoplay --screenshot and no --frames, the picture shows the results this
// long after the session ended (seconds of real frame time).
constexpr float RESULTS_SCREENSHOT_DELAY = 1.0f;

// Empty when `path` can be written (it is created and removed again when it did not
// exist), else why not.
std::string CheckWritable(const std::string& path) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(path, ec);
  if (existed && std::filesystem::is_directory(path, ec)) return std::strerror(EISDIR);
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "ab");  // appending: an existing file is left as it is
  if (!file) return std::strerror(errno ? errno : EACCES);
  std::fclose(file);
  if (!existed) std::filesystem::remove(path, ec);
  return "";
}

}  // namespace

// The desktop game: a window, real frame times, mouse, keyboard, controllers and
// sound. --frames N stops after N frames (and --screenshot writes the last one);
// --autoplay lets the simulated player play the session of --mode in the window.
int RunWindow(const Options& options) {
  const std::optional<TrainingMode>& mode = options.trainingMode;
  // RunAutoplay has made sure an --autoplay run has a mode.

  // A screenshot that could not be written is known before anything is played.
  if (!options.screenshot.empty())
    if (std::string why = CheckWritable(options.screenshot); !why.empty()) {
      std::fprintf(stderr, "aimwell: cannot write the screenshot %s: %s\n", options.screenshot.c_str(), why.c_str());
      return 1;
    }

  engine::Engine engine;
  if (options.autoplay)
    engine::Random::Seed(ChooseSeed(options));
  else if (options.seed)
    engine::Random::Seed(*options.seed);
  if (!Boot(options, engine)) return 1;
  // A player is there to be asked about ads. The simulated one cannot answer a form:
  // it sees ads only when the player has already answered; so does a replay being watched.
  if ((!options.autoplay && options.replay.empty()) || ConsentAnswered()) InstallDesktopAdServices(engine);

  engine::DesktopHostOptions hostOptions;
  hostOptions.width = options.width;
  hostOptions.height = options.height;
  hostOptions.fullscreen = options.fullscreen;
  hostOptions.vsync = options.vsync;
  hostOptions.fpsCap = options.fpsCap;
  hostOptions.gles = options.gles;
  // A player's window opens whole on the screen; a screenshot, or a size asked for
  // with --size, keeps its size.
  hostOptions.fitToDisplay = !options.sizeGiven && options.screenshot.empty();
  auto created = engine::DesktopHost::Create(engine, hostOptions);
  if (!created.ok()) {
    std::fprintf(stderr, "aimwell: no display available (use --headless, or SDL_VIDEODRIVER=offscreen); %s\n",
                 created.error().c_str());
    Shutdown(engine);
    return 2;
  }
  engine::DesktopHost& host = *created.value();
  ApplyStoredRenderScale();
  // The picture is read after the swap, when the window's back buffer is undefined.
  if (!options.screenshot.empty())
    if (engine::Renderer* r = engine.FindService<engine::Renderer>()) r->SetKeepLastFrame(true);

  // The performance overlay and the frame log see every frame after its swap.
  auto overlay = std::make_unique<PerfOverlay>(host.PresentModeText());
  overlay->SetShown(options.perfOverlay);
  std::unique_ptr<engine::FrameLog> frameLog;
  if (!options.frameLog.empty()) {
    auto opened = engine::FrameLog::Open(options.frameLog);
    if (!opened.ok()) {
      std::fprintf(stderr, "aimwell: cannot write the frame log %s\n", opened.error().c_str());
      overlay.reset();
      Shutdown(engine);
      return 1;
    }
    frameLog = std::move(opened.value());
  }

  // Replays (--replay, or a REPLAY button) run their recorded frame times.
  host.frameTime = [](float measured) { return ReplayPlayback::PlanFrame(measured); };
  if (!options.replay.empty()) {
    auto loaded = LoadReplay(options.replay);
    if (!loaded) {
      std::fprintf(stderr, "aimwell: cannot replay %s: %s\n", options.replay.c_str(), loaded.error().c_str());
      overlay.reset();
      Shutdown(engine);
      return 1;
    }
    ReplayPlayback::Start(std::move(loaded.value()));
  }

  std::unique_ptr<AutoplayDriver> driver;
  if (options.autoplay)
    driver = std::make_unique<AutoplayDriver>(AutoplayConfigFor(options, *mode));
  else {
    FirstLookSetup::askOnFirstStart = true;  // a player at the desktop is asked once
    ApplySessionSeconds(options);
    EnterMode(mode);
  }
  EnterScene(options.scene);

  host.pressed().Add([&overlay](engine::HostPress press) {
    if (press == engine::HostPress::PerfOverlay) overlay->Toggle();
  });

  int code = 0;
  const auto wallStart = std::chrono::steady_clock::now();
  bool reported = false;
  float sinceFinished = 0.0f;
  float lastDt = 0.0f;
  const bool resultsShot = driver && !options.screenshot.empty() && !options.frames;
  auto takeScreenshot = [&] {
    engine::Renderer* renderer = engine.FindService<engine::Renderer>();
    engine::Status saved =
        renderer ? engine::SaveScreenshot(*renderer, options.screenshot) : engine::Status::Failure("no renderer");
    if (!saved.ok()) {
      std::fprintf(stderr, "aimwell: screenshot failed: %s\n", saved.error().c_str());
      code = 1;
    }
    host.RequestClose();
  };

  // Menus and the results move nothing by themselves: they never redraw faster than the display.
  host.stillScreen = [] { return !Gamedatamanager::IsSessionPlaying(); };
  host.beforeFrame = [&](float dt) {
    lastDt = dt;
    if (driver && !driver->finished()) driver->Tick();
  };
  host.afterFrame = [&] {
    overlay->Record(host.lastFrameSeconds(), host.lastInputToSwapSeconds());
    if (frameLog)
      frameLog->Add(static_cast<std::uint64_t>(host.framesRun()), host.lastFrameSeconds(),
                    host.lastInputToSwapSeconds());
    if (driver && driver->finished() && !reported) {
      reported = true;
      if (ReportAutoplay(*driver, wallStart) != 0) {
        code = 1;
        host.RequestClose();
      }
    }
    if (resultsShot && reported && code == 0) {
      sinceFinished += lastDt;
      if (sinceFinished >= RESULTS_SCREENSHOT_DELAY) takeScreenshot();
    }
    if (options.frames && host.framesRun() >= *options.frames) {
      if (!options.screenshot.empty()) takeScreenshot();
      host.RequestClose();
    }
  };

  if (options.frames && *options.frames == 0) {
    if (!options.screenshot.empty()) takeScreenshot();  // nothing was drawn, so this fails
  } else if (options.hz) {
    // Scripted runs: every frame counts 1/hz seconds, however long it took.
    const float frameTime = 1.0f / static_cast<float>(*options.hz);
    while (host.running()) host.RunOneFrame(frameTime);
  } else {
    host.Run();
  }

  if (frameLog) {
    frameLog->Close();
    if (!frameLog->error().empty()) {
      std::fprintf(stderr, "aimwell: cannot write the frame log %s\n", frameLog->error().c_str());
      if (code == 0) code = 1;
    } else if (frameLog->dropped() > 0) {
      std::fprintf(stderr, "aimwell: the frame log lost %llu frames (the disk was too slow)\n",
                   static_cast<unsigned long long>(frameLog->dropped()));
    }
  }
  overlay.reset();
  ReplayPlayback::Discard();
  if (driver && reported && code == 0) return ShutdownAndReportRecords(engine);
  Shutdown(engine);
  return code;
}

}  // namespace aimwell::app
