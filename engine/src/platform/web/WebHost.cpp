// The web build's DesktopHost (engine/include/engine/platform/DesktopHost.h): the
// page's canvas through SDL2's emscripten driver, with the desktop's SDL input and
// sound. What differs from the desktop:
// - Run hands the frame to the browser (emscripten_set_main_loop, paced by the page's
//   animation frames) and never returns; the page shows its "quit" note when the
//   engine quits.
// - The canvas fills the page (its CSS size, aimwell.html) at the device pixel ratio;
//   SDL reports a new size or ratio as a resize.
// - A hidden page counts as a lost focus (the session pauses) and saves the store.
// - The pointer lock: asked for in the frame the game locks the cursor, which follows
//   the click that started the session (the browser honours a request made so soon
//   after a click). When the browser ends it (the player pressed Esc, or switched
//   away) while the game still holds the pointer, the game is sent an Escape press,
//   so the session pauses as on the desktop.
// - Links open in a new tab.

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/stack.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/SdlAudioSystem.h"
#include "engine/render/Render.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/desktop/NativeWindow.h"
#include "platform/desktop/SdlInput.h"
#include "platform/web/WebPage.h"

namespace engine {
namespace {
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void* host);
bool g_pointerWasLocked = false;  // the browser's pointer lock, as seen at the last frame

// The device's rotation rate from the browser's devicemotion events (phones and
// tablets), radians per second about the device's x, y and z axes, as SDL's gyroscope
// reports it; present once an event carried one.
bool g_gyroSeen = false;
Vec3 g_rotationRate(0.0f);

EM_BOOL OnDeviceMotion(int, const EmscriptenDeviceMotionEvent* e, void*) {
  if (!(e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ROTATION_RATE)) return EM_FALSE;
  constexpr double RADIANS = 3.14159265358979323846 / 180.0;
  // beta is about x, gamma about y, alpha about z (degrees per second).
  g_rotationRate =
      Vec3(static_cast<float>(e->rotationRateBeta * RADIANS), static_cast<float>(e->rotationRateGamma * RADIANS),
           static_cast<float>(e->rotationRateAlpha * RADIANS));
  g_gyroSeen = true;
  return EM_FALSE;
}
}  // namespace

int ChooseFrameCap(int fpsCap, bool, bool, int, bool) { return std::max(fpsCap, 0); }

DesktopHost::DesktopHost(Engine& engine, const DesktopHostOptions& options) : _engine(engine), _options(options) {}

Status DesktopHost::Open() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) < 0) return Status::Failure(SDL_GetError());
  _videoUp = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0)
    Log::Warning(std::string("Game controllers unavailable (") + SDL_GetError() + ")");

  // WebGL2 is OpenGL ES 3.0.
  _options.gles = true;
  NativeWindow::RequestContext(true);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  _native = std::make_unique<NativeWindow>();
  _native->window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(_options.width, 1), std::max(_options.height, 1), flags);
  if (!_native->window) return Status::Failure(SDL_GetError());
  _native->context = SDL_GL_CreateContext(_native->window);
  if (!_native->context) return Status::Failure(SDL_GetError());
  _native->MakeCurrent();
  // The browser paces the frames: its animation frames follow the display.
  _swapIntervalAccepted = true;

  std::unique_ptr<Renderer> renderer = CreateGlRenderer(true);
  if (!renderer) {
    Log::Error("No renderer for this context; the page stays blank");
    renderer = std::make_unique<Renderer>();
  }
  // A WebGL canvas is presented after every animation frame whether it was drawn
  // or not, and keeps its picture (preserveDrawingBuffer is off, but an undrawn
  // frame is not cleared): unchanged frames are skipped as on the desktop.
  renderer->SetSkipUnchangedFrames(true);
  _engine.InstallService<Renderer>(std::move(renderer));
  _rendererInstalled = true;

  if (_options.audio) {
    _engine.InstallService<AudioSystem>(std::make_unique<SdlAudioSystem>());
    _audioInstalled = true;
  }

  _input = std::make_unique<SdlInput>(_native->window, _pressed);
  UpdateSizes();
  Application::SetOpenUrlHandler([](const std::string& url) { web::OpenInNewTab(url); });
  web::InstallPageHooks();
  emscripten_set_devicemotion_callback(nullptr, EM_FALSE, OnDeviceMotion);
  // In place of SDL's own handler (one per event): a hidden page gets no more frames,
  // so the focus loss is fed and a frame run at once, in the event, for the session
  // to pause before the page stops.
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibilityChange);
  return {};
}

DesktopHost::~DesktopHost() {
  if (_native && _native->window) Application::SetOpenUrlHandler(nullptr);
  _input.reset();
  if (_audioInstalled) _engine.InstallService<AudioSystem>(std::make_unique<AudioSystem>());
  if (_rendererInstalled) _engine.InstallService<Renderer>(std::make_unique<Renderer>());
  _native.reset();
  if (_videoUp) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

void DesktopHost::PumpEvents() {
  InputSystem& in = _engine.Service<InputSystem>();
  const bool wantsLock = in.cursorLockState() == CursorLockMode::Locked;
  _input->ApplyCursor(in);
  // SDL defers its own request to the next click; the browser also takes one made
  // right after the click that started the session.
  if (wantsLock && !web::PointerLocked()) web::RequestPointerLock();
  bool escapePressed = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        _closeRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSizes();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          if (Renderer* r = _engine.FindService<Renderer>()) r->Invalidate();
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) escapePressed = true;
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) SetFullscreen(!_fullscreen);
        break;
      default:
        break;
    }
    _input->HandleEvent(e, in);
  }
  // The browser ended the lock while the game holds the pointer: as an Escape press.
  const bool locked = web::PointerLocked();
  if (g_pointerWasLocked && !locked && wantsLock && !escapePressed && in.cursorLockState() == CursorLockMode::Locked) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    key.key.keysym.sym = SDLK_ESCAPE;
    _input->HandleEvent(key, in);
    key.type = SDL_KEYUP;
    key.key.state = SDL_RELEASED;
    _input->HandleEvent(key, in);  // a press and its release in one frame both arrive
  }
  g_pointerWasLocked = locked;
  _input->FinishFrame(in);
  if (g_gyroSeen) {
    in.SetGyroscopePresent(true);
    if (Gyroscope* g = in.gyroscope()) g->SetAngularVelocity(g_rotationRate);
  }
}

std::string DesktopHost::PresentModeText() const { return "browser animation frames"; }

void DesktopHost::RunOneFrame(float dt) {
  const std::uint64_t pollStart = SDL_GetPerformanceCounter();
  _lastSwapHoldSeconds = 0.0f;
  PumpEvents();
  if (frameTime) dt = frameTime(dt);
  if (beforeFrame) beforeFrame(dt);
  _engine.Frame(dt);
  const Renderer* renderer = _engine.FindService<Renderer>();
  _lastFrameSwapped = !renderer || renderer->lastFrameDrawn();
  if (_lastFrameSwapped) _native->Swap();
  NoteSwap();
  const std::uint64_t swapEnd = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  _lastInputToSwapSeconds = static_cast<float>(static_cast<double>(swapEnd - pollStart) / freq);
  _lastFrameSeconds = _lastSwapEnd != 0 ? static_cast<float>(static_cast<double>(swapEnd - _lastSwapEnd) / freq)
                                        : _lastInputToSwapSeconds;
  _lastSwapEnd = swapEnd;
  ++_framesRun;
  web::NoteFrame(_framesRun, _lastInputToSwapSeconds);
  if (afterFrame) afterFrame();
}

int DesktopHost::CurrentFrameCap() const { return std::max(_options.fpsCap, 0); }

// The browser presents the canvas once per animation frame: the swaps always wait.
void DesktopHost::NoteSwap() {
  _swapRun = 0;
  _swapRunStart = 0;
}

// The browser paces the frames and wakes the page: nothing waits here.
void DesktopHost::WaitUntilNanoseconds(std::int64_t) {}
void DesktopHost::WaitForEvents(std::int64_t) {
  _swapAt = 0;
  _eventsWake = false;
  _wakeEvent = 0;
}
bool DesktopHost::EventsPending() { return SDL_PollEvent(nullptr) != 0; }

namespace {
void WebFrame(void* arg) {
  auto* host = static_cast<DesktopHost*>(arg);
  static double last = emscripten_get_now();
  const double now = emscripten_get_now();
  const float dt = std::min(static_cast<float>((now - last) * 1e-3), DesktopHost::MAX_FRAME_TIME);
  last = now;
  if (!host->running()) {
    emscripten_cancel_main_loop();
    PlayerPrefs::Update([](PrefsEdit&) {});
    PlayerPrefs::DeliverCompletions();
    web::ShowQuit();
    return;
  }
  host->RunOneFrame(dt);
}
}  // namespace

void DesktopHost::NotePageVisible(bool visible) {
  InputSystem& in = _engine.Service<InputSystem>();
  if (!visible) {
    // Another tab, the window minimised, the tab closing: the game loses the focus
    // (held keys released, the session pauses) and what is pending is committed and
    // copied; one frame runs now, as the page gets none while hidden.
    _input->ReleaseAll(in);
    in.SetApplicationFocus(false);
    PlayerPrefs::Update([](PrefsEdit&) {});
    web::SaveStorage();
    if (running()) RunOneFrame(0.0f);
  } else {
    in.SetApplicationFocus(true);
    if (Renderer* r = _engine.FindService<Renderer>()) r->Invalidate();
  }
}

namespace {
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void* host) {
  static_cast<DesktopHost*>(host)->NotePageVisible(!e->hidden);
  return EM_FALSE;
}
}  // namespace

void DesktopHost::Run() {
  // The browser calls the frame at its animation rate; with a cap, at the cap. The
  // call does not return: it unwinds to the page, and the frames of its callers (the
  // application's loop state, the engine) must outlive it. The exception handlers on
  // the way out put the stack pointer back to main's, so every later call from the
  // page would write over them: once main has returned to the page, the stack pointer
  // is set to this frame's, and everything after runs below it.
  web::KeepStackFrom(emscripten_stack_get_current());
  emscripten_set_main_loop_arg(WebFrame, this, CurrentFrameCap(), 1);
}

}  // namespace engine
