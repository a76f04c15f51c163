#include "engine/platform/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#if defined(__linux__)
#include <time.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlAudioSystem.h"
#include "engine/render/Render.h"
#include "platform/desktop/NativeWindow.h"
#include "platform/desktop/SdlInput.h"

namespace engine {

namespace {

void FitToDisplay(SDL_Window* window) {
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect usable{};
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  const int roomW = usable.w - left - right;
  const int roomH = usable.h - top - bottom;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (roomW <= 0 || roomH <= 0 || (w <= roomW && h <= roomH)) return;
  const double scale = std::min(static_cast<double>(roomW) / w, static_cast<double>(roomH) / h);
  w = std::max(1, static_cast<int>(w * scale));
  h = std::max(1, static_cast<int>(h * scale));
  SDL_SetWindowSize(window, w, h);
  SDL_SetWindowPosition(window, usable.x + left + (roomW - w) / 2, usable.y + top + (roomH - h) / 2);
}

}  // namespace
namespace {
// A capped frame sleeps until this long before it is due and spins for the rest: an
// absolute-time sleep wakes within tens of microseconds on Linux, so a short spin
// keeps pacing exact without burning the frame's idle time. The spin does not yield:
// on a busy machine a yielded thread comes back late.
constexpr std::int64_t SPIN_NANOSECONDS = 300'000;
// The refresh rate a cap falls back to when the display does not report one.
constexpr int DEFAULT_REFRESH_HZ = 60;
// How often a still screen looks for events when the video driver cannot wake a wait.
constexpr std::int64_t POLL_STEP_NANOSECONDS = 10'000'000;

std::int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Sleeps until the steady clock reads `deadline` (nanoseconds) or a little later.
void SleepUntilNanoseconds(std::int64_t deadline) {
#if defined(__linux__)
  // steady_clock is CLOCK_MONOTONIC here; an absolute deadline does not drift with
  // the time spent waking up.
  timespec ts{static_cast<time_t>(deadline / 1'000'000'000), static_cast<long>(deadline % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
#else
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(deadline)));
#endif
}
}  // namespace

int ChooseFrameCap(int fpsCap, bool vsyncAsked, bool vsyncAccepted, int displayHz, bool stillScreen) {
  const int cap = std::max(fpsCap, 0);
  const bool swapPaces = vsyncAsked && vsyncAccepted;
  // With vsync in effect the swap already waits for the display; a sleep on top
  // would beat against it and halve the rate.
  if (swapPaces || (!vsyncAsked && !stillScreen)) return cap;
  const int display = displayHz > 0 ? displayHz : DEFAULT_REFRESH_HZ;
  return cap > 0 ? std::min(cap, display) : display;
}

DesktopHost::DesktopHost(Engine& engine, const DesktopHostOptions& options) : _engine(engine), _options(options) {}

Status DesktopHost::Open() {
  // Touches are read as touches; SDL's mouse events made from them would fire the weapon.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) < 0) return Status::Failure(SDL_GetError());
  _videoUp = true;
  // Without a display SDL falls back to a video driver that shows nothing. That is
  // only wanted when asked for by name (tests, screenshots); a player would get an
  // invisible window.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const std::string current = driver ? driver : "";
  if ((current == "offscreen" || current == "dummy") && (!asked || current != asked))
    return Status::Failure("SDL found only its " + current + " video driver");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0)
    Log::Warning(std::string("Game controllers unavailable (") + SDL_GetError() + ")");

  NativeWindow::RequestContext(_options.gles);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= _options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  _native = std::make_unique<NativeWindow>();
  _native->window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(_options.width, 1), std::max(_options.height, 1), flags);
  if (!_native->window) return Status::Failure(SDL_GetError());
  if (_options.fitToDisplay && !_options.fullscreen) FitToDisplay(_native->window);
  _fullscreen = _options.fullscreen;
  _native->context = SDL_GL_CreateContext(_native->window);
  if (!_native->context) return Status::Failure(SDL_GetError());
  _native->MakeCurrent();

  if (SDL_GL_SetSwapInterval(_options.vsync ? 1 : 0) < 0) {
    _swapIntervalAccepted = false;
    Log::Warning(std::string("Swap interval refused (") + SDL_GetError() + "); vsync " +
                 (_options.vsync ? "on" : "off") + " is ignored");
  }
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(_native->window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    _displayHz = mode.refresh_rate;

  std::unique_ptr<Renderer> renderer = CreateGlRenderer(_options.gles);
  if (!renderer) {
    // The game still runs (and can be quit); it only draws nothing.
    Log::Error("No renderer for this context; the window stays blank");
    renderer = std::make_unique<Renderer>();
  }
  // A window keeps showing the last presented picture: an unchanged frame (menus, the
  // results, a paused game) is neither drawn nor presented again.
  renderer->SetSkipUnchangedFrames(true);
  // Swaps that do not wait (the offscreen driver, vsync off and no cap) would let the loop
  // queue frames far ahead of a software rasteriser, which then stalls for seconds.
  renderer->SetOneFrameInFlight(true);
  _engine.InstallService<Renderer>(std::move(renderer));
  _rendererInstalled = true;

  if (_options.audio) {
    _engine.InstallService<AudioSystem>(std::make_unique<SdlAudioSystem>());
    _audioInstalled = true;
  }

  _input = std::make_unique<SdlInput>(_native->window, _pressed);
  UpdateSizes();
  // SDL's own wait only sleeps on drivers that can wake it; on the others it polls.
  const std::string videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  _eventsWake = videoDriver == "x11" || videoDriver == "wayland" || videoDriver == "windows" || videoDriver == "cocoa";
  _wakeEvent = SDL_RegisterEvents(1);
  if (_wakeEvent != static_cast<Uint32>(-1)) {
    _engine.SetPostedWorkWakes([type = _wakeEvent] {
      SDL_Event wake{};
      wake.type = type;
      SDL_PushEvent(&wake);
    });
  }
  Application::SetOpenUrlHandler([](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) < 0) {
      Log::Warning("Could not open " + url + " (" + SDL_GetError() + ")");
      Application::ReportOpenUrlFailed();
    }
  });
  return {};
}

DesktopHost::~DesktopHost() {
  if (_wakeEvent != 0 && _wakeEvent != static_cast<std::uint32_t>(-1)) _engine.SetPostedWorkWakes(nullptr);
  if (_native && _native->window) Application::SetOpenUrlHandler(nullptr);
  _input.reset();
  // The silent services go back in first, so the GL renderer is destroyed while its
  // context is current and the audio device closes before SDL does.
  if (_audioInstalled) _engine.InstallService<AudioSystem>(std::make_unique<AudioSystem>());
  if (_rendererInstalled) _engine.InstallService<Renderer>(std::make_unique<Renderer>());
  _native.reset();
  if (_videoUp) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

// A desktop window's visibility arrives as SDL window events (PumpEvents).
void DesktopHost::NotePageVisible(bool) {}

void DesktopHost::PumpEvents() {
  InputSystem& in = _engine.Service<InputSystem>();
  _input->ApplyCursor(in);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        _closeRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
          _closeRequested = true;
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          UpdateSizes();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
          if (Renderer* r = _engine.FindService<Renderer>()) r->Invalidate();
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) SetFullscreen(!_fullscreen);
        break;
      default:
        break;
    }
    _input->HandleEvent(e, in);
  }
  // A size change without its event (a fullscreen switch some window managers answer
  // late or not at all) is still taken in this frame: the screens are laid out for
  // the size that is drawn.
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(_native->window, &w, &h);
  if (w > 0 && h > 0 && (w != _drawableWidth || h != _drawableHeight)) {
    UpdateSizes();
    if (Renderer* r = _engine.FindService<Renderer>()) r->Invalidate();
  }
  _input->FinishFrame(in);
}

std::string DesktopHost::PresentModeText() const {
  std::string text = !_options.vsync          ? "vsync off"
                     : !_swapIntervalAccepted ? "vsync refused"
                     : _swapsWait             ? "vsync on"
                                              : "vsync not waited on";
  const int cap = CurrentFrameCap();
  if (cap > 0) text += ", cap " + std::to_string(cap) + " fps";
  return text;
}

void DesktopHost::RunOneFrame(float dt) {
  const std::uint64_t pollStart = SDL_GetPerformanceCounter();
  const std::int64_t start = NowNanoseconds();
  _lastSwapHoldSeconds = 0.0f;
  PumpEvents();
  if (frameTime) dt = frameTime(dt);
  if (beforeFrame) beforeFrame(dt);
  _engine.Frame(dt);
  const Renderer* renderer = _engine.FindService<Renderer>();
  _lastFrameSwapped = !renderer || renderer->lastFrameDrawn();
  if (_lastFrameSwapped) {
    const std::int64_t ready = NowNanoseconds();
    // A paced frame that is ready early holds its swap, so it shows on the beat.
    if (_swapAt > ready) WaitUntilNanoseconds(_swapAt);
    const std::int64_t swapStart = NowNanoseconds();
    _lastSwapHoldSeconds = static_cast<float>(static_cast<double>(swapStart - ready) * 1e-9);
    _native->Swap();
    _pacer.Measured(ready - start, NowNanoseconds() - swapStart);
    // Said once per scene (start-up measurements wait for it): no steady frame pays.
    if (const std::string& scene = SceneManager::GetActiveScene().name(); scene != _lastSwappedScene) {
      _lastSwappedScene = scene;
      Log::Debug("First frame of scene \"" + scene + "\" presented");
    }
  }
  _swapAt = 0;
  NoteSwap();
  const std::uint64_t swapEnd = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  _lastInputToSwapSeconds = static_cast<float>(static_cast<double>(swapEnd - pollStart) / freq);
  _lastFrameSeconds = _lastSwapEnd != 0 ? static_cast<float>(static_cast<double>(swapEnd - _lastSwapEnd) / freq)
                                        : _lastInputToSwapSeconds;
  _lastSwapEnd = swapEnd;
  ++_framesRun;
  if (afterFrame) afterFrame();
}

int DesktopHost::CurrentFrameCap() const {
  return ChooseFrameCap(_options.fpsCap, _options.vsync, _swapIntervalAccepted && _swapsWait && _lastFrameSwapped,
                        _displayHz, stillScreen && stillScreen());
}

void DesktopHost::NoteSwap() {
  // Only an accepted interval with no cap of the player's is left to the swap to pace.
  if (!_swapsWait || !_options.vsync || !_swapIntervalAccepted || _options.fpsCap > 0) return;
  if (!_lastFrameSwapped) {
    _swapRun = 0;
    return;
  }
  const std::int64_t now = NowNanoseconds();
  if (_swapRun == 0) _swapRunStart = now;
  if (++_swapRun < SWAP_RUN) return;
  const double seconds = static_cast<double>(now - _swapRunStart) * 1e-9;
  _swapRun = 0;
  if (seconds <= 0.0 || static_cast<double>(SWAP_RUN - 1) / seconds <= NOT_WAITING_FPS) return;
  _swapsWait = false;
  const int display = _displayHz > 0 ? _displayHz : DEFAULT_REFRESH_HZ;
  Log::Info("Vsync was accepted but the swaps do not wait for the display; frames are capped at " +
            std::to_string(display) + " fps");
}

void DesktopHost::WaitUntilNanoseconds(std::int64_t due) {
  if (due - NowNanoseconds() > SPIN_NANOSECONDS) SleepUntilNanoseconds(due - SPIN_NANOSECONDS);
  while (NowNanoseconds() < due) {
    // spin
  }
}

bool DesktopHost::EventsPending() {
  SDL_PumpEvents();
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

void DesktopHost::WaitForEvents(std::int64_t lastFrameStart) {
  // Never sooner than a display period after the last frame, as any still screen.
  const int display = _displayHz > 0 ? _displayHz : DEFAULT_REFRESH_HZ;
  const int cap = _options.fpsCap > 0 ? std::min(_options.fpsCap, display) : display;
  const std::int64_t earliest = lastFrameStart + 1'000'000'000 / cap;
  // The frame's own deadlines (a timed routine, posted work), and at the latest one
  // frame in STILL_WAKE_SECONDS, whose time the frame after counts whole.
  const double due = std::min(_engine.SecondsUntilDue(), static_cast<double>(STILL_WAKE_SECONDS));
  const std::int64_t deadline = std::max(earliest, lastFrameStart + static_cast<std::int64_t>(due * 1e9));
  for (std::int64_t now = NowNanoseconds(); now < deadline; now = NowNanoseconds()) {
    if (EventsPending()) break;
    const std::int64_t left = deadline - now;
    if (_eventsWake) {
      // The driver wakes on its events (and on the wake event of posted work).
      if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::max<std::int64_t>(left / 1'000'000, 1))) == 1) break;
    } else {
      // SDL would poll every millisecond here; a coarser step costs less and keeps input
      // within a frame's time.
      SleepUntilNanoseconds(now + std::min(left, POLL_STEP_NANOSECONDS));
    }
  }
  if (NowNanoseconds() < earliest) SleepUntilNanoseconds(earliest);
}

void DesktopHost::Run() {
  std::int64_t last = NowNanoseconds();
  while (running()) {
    // The wait comes before the events are read, never after: the frame then works
    // on the newest input. A still screen whose last frame changed nothing waits for
    // an event or for the frame's next deadline; its next frame counts the time waited.
    // A capped frame is started so that its present lands on the cap's beat.
    float maxFrameTime = MAX_FRAME_TIME;
    if (_framesRun > 0 && !_lastFrameSwapped && stillScreen && stillScreen()) {
      WaitForEvents(last);
      _pacer.Restart();
      maxFrameTime = STILL_WAKE_SECONDS;
    } else if (const int cap = CurrentFrameCap(); cap > 0 && !_options.paceByPresent) {
      WaitUntilNanoseconds(last + 1'000'000'000 / cap);
    } else if (cap > 0) {
      _pacer.SetPeriod(1'000'000'000 / cap);
      const PresentPacer::Plan plan = _pacer.Next(NowNanoseconds());
      WaitUntilNanoseconds(plan.startAt);
      _swapAt = plan.swapAt;
    } else {
      _pacer.Restart();
    }
    const std::int64_t now = NowNanoseconds();
    const float dt = std::min(static_cast<float>(static_cast<double>(now - last) * 1e-9), maxFrameTime);
    last = now;
    RunOneFrame(dt);
  }
}

}  // namespace engine
