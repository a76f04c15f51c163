#include "engine/platform/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlAudioSystem.h"
#include "engine/render/Render.h"
#include "platform/desktop/NativeWindow.h"
#include "platform/desktop/SdlInput.h"

namespace engine {
namespace {
// Below this much time left before a capped frame is due, the loop spins instead of
// sleeping: a sleep can overshoot by a millisecond or more.
constexpr double SPIN_SECONDS = 0.002;
}  // namespace

DesktopHost::DesktopHost(Engine& engine, const DesktopHostOptions& options) : _engine(engine), _options(options) {}

Result<std::unique_ptr<DesktopHost>> DesktopHost::Create(Engine& engine, const DesktopHostOptions& options) {
  std::unique_ptr<DesktopHost> host(new DesktopHost(engine, options));
  const Status opened = host->Open();
  if (!opened.ok()) return Result<std::unique_ptr<DesktopHost>>::Failure(opened.error());
  return Result<std::unique_ptr<DesktopHost>>(std::move(host));
}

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
  _fullscreen = _options.fullscreen;
  _native->context = SDL_GL_CreateContext(_native->window);
  if (!_native->context) return Status::Failure(SDL_GetError());
  _native->MakeCurrent();

  if (SDL_GL_SetSwapInterval(_options.vsync ? 1 : 0) < 0) {
    _swapIntervalAccepted = false;
    Log::Warning(std::string("Swap interval refused (") + SDL_GetError() + "); vsync " +
                 (_options.vsync ? "on" : "off") + " is ignored");
  }

  std::unique_ptr<Renderer> renderer = CreateGlRenderer(_options.gles);
  if (!renderer) {
    // The game still runs (and can be quit); it only draws nothing.
    Log::Error("No renderer for this context; the window stays blank");
    renderer = std::make_unique<Renderer>();
  }
  _engine.InstallService<Renderer>(std::move(renderer));
  _rendererInstalled = true;

  if (_options.audio) {
    _engine.InstallService<AudioSystem>(std::make_unique<SdlAudioSystem>());
    _audioInstalled = true;
  }

  _input = std::make_unique<SdlInput>(_native->window, _pressed);
  UpdateSizes();
  Application::SetOpenUrlHandler([](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) < 0) Log::Warning("Could not open " + url + " (" + SDL_GetError() + ")");
  });
  return {};
}

DesktopHost::~DesktopHost() {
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

bool DesktopHost::running() const { return !_closeRequested && !_engine.quitRequested(); }

void DesktopHost::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(_native->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) < 0) {
    Log::Warning(std::string("Fullscreen refused (") + SDL_GetError() + ")");
    return;
  }
  _fullscreen = on;
  UpdateSizes();
}

void DesktopHost::UpdateSizes() {
  SDL_GetWindowSize(_native->window, &_windowWidth, &_windowHeight);
  SDL_GL_GetDrawableSize(_native->window, &_drawableWidth, &_drawableHeight);
  if (_drawableWidth <= 0 || _drawableHeight <= 0) {
    _drawableWidth = _windowWidth;
    _drawableHeight = _windowHeight;
  }
  if (Renderer* r = _engine.FindService<Renderer>()) r->SetDrawableSize(_drawableWidth, _drawableHeight);
  _input->SetSizes(_windowWidth, _windowHeight, _drawableWidth, _drawableHeight);
}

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
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) SetFullscreen(!_fullscreen);
        break;
      default:
        break;
    }
    _input->HandleEvent(e, in);
  }
  _input->FinishFrame(in);
}

std::string DesktopHost::PresentModeText() const {
  std::string text = !_options.vsync ? "vsync off" : (_swapIntervalAccepted ? "vsync on" : "vsync refused");
  if (_options.fpsCap > 0) text += ", cap " + std::to_string(_options.fpsCap) + " fps";
  return text;
}

void DesktopHost::RunOneFrame(float dt) {
  const std::uint64_t pollStart = SDL_GetPerformanceCounter();
  PumpEvents();
  if (beforeFrame) beforeFrame(dt);
  _engine.Frame(dt);
  _native->Swap();
  const std::uint64_t swapEnd = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  _lastInputToSwapSeconds = static_cast<float>(static_cast<double>(swapEnd - pollStart) / freq);
  _lastFrameSeconds = _lastSwapEnd != 0 ? static_cast<float>(static_cast<double>(swapEnd - _lastSwapEnd) / freq)
                                        : _lastInputToSwapSeconds;
  _lastSwapEnd = swapEnd;
  ++_framesRun;
  if (afterFrame) afterFrame();
}

void DesktopHost::WaitForFrameCap(std::uint64_t lastFrameStart) {
  if (_options.fpsCap <= 0) return;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const std::uint64_t due = lastFrameStart + static_cast<std::uint64_t>(freq / _options.fpsCap);
  for (;;) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (now >= due) return;
    const double left = static_cast<double>(due - now) / freq;
    if (left > SPIN_SECONDS) SDL_Delay(static_cast<Uint32>((left - SPIN_SECONDS) * 1000.0));
  }
}

void DesktopHost::Run() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  std::uint64_t last = SDL_GetPerformanceCounter();
  while (running()) {
    // The wait comes before the events are read, never after: the frame then works
    // on the newest input.
    WaitForFrameCap(last);
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const float dt = std::min(static_cast<float>(static_cast<double>(now - last) / freq), MAX_FRAME_TIME);
    last = now;
    RunOneFrame(dt);
  }
}

}  // namespace engine
