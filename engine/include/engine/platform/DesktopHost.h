#pragma once
// The desktop host: an SDL2 window with an OpenGL 3.3 core (or OpenGL ES 3.0)
// context, the GL renderer, SDL sound, and the event pump that feeds mouse,
// keyboard, game controllers, touches and the gyroscope into the InputSystem.
//
// One iteration of its loop: wait for the frame cap (before polling, so the input
// a frame sees is as fresh as possible) -> poll events -> feed InputSystem ->
// engine.Frame(measured real frame time) -> swap. A capped loop paces by present
// time (PresentPacer): a frame starts early by its predicted work and holds its swap
// until the beat. A still screen whose last frame changed nothing waits for an event,
// posted work or the engine's next deadline (at most STILL_WAKE_SECONDS) instead.
//
// Input: the controls named in the InputSystem's bindings (the game hands them over)
// feed the actions bound to them: mouse buttons, mouse motion while the pointer is
// locked (pixels, y up, a pointer movement of any size in the frame it arrives), the
// direction keys, a controller's sticks (-1..1, y up, radial dead zone, deflections)
// and triggers. A left press the UI took is not delivered. Fingers become touches, in
// pixels from the bottom-left corner. The window losing or regaining the focus is
// fed as InputSystem::SetApplicationFocus.
// Pointer and touch positions and the screen size are all in drawable pixels.
//
// The engine must outlive the host. The host installs its renderer and sound
// backend as engine services and puts silent ones back when it goes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/platform/PresentPacer.h"

namespace engine {

struct DesktopHostOptions {
  int width = 1280;  // window size in screen coordinates
  int height = 720;
  std::string title = "Aimwell";
  bool fullscreen = false;  // desktop fullscreen; F11 toggles
  bool vsync = true;
  int fpsCap = 0;  // frames per second the loop paces itself to; 0 = uncapped (see ChooseFrameCap)
  bool gles = false;
  bool hidden = false;  // a window that is never shown (tests, benchmarks)
  bool audio = true;    // open an SDL audio device
  /// Shrink the window (keeping its shape) until it and its borders fit the display's
  /// usable area (the screen less panels and docks), so a 1280x720 window opens whole
  /// on a 1280x720 screen.
  bool fitToDisplay = false;
  /// A capped loop paces the presents (PresentPacer); false paces the frames' starts,
  /// one period apart, as a plain sleep loop does (kept to measure one against the other).
  bool paceByPresent = true;
};

/// Presses the host reports to the application (F11 it handles itself).
enum class HostPress : std::uint8_t {
  Enter,        // Return or keypad Enter (also given to the UI as its submit key)
  Escape,       // kept for the settings panel
  PerfOverlay,  // F2: show or hide the performance overlay
};

class SdlInput;
struct NativeWindow;

/// The frames per second the host's loop paces itself to; 0 leaves pacing to the
/// swap (vsync) or runs uncapped. A refused vsync falls back to a cap at the
/// display's refresh rate (60 when unknown); a still screen (menus, results) never
/// runs faster than the display either. `fpsCap` is the asked cap (0 none), a
/// lower one than the display's is kept. `vsyncAccepted` means that the swaps wait
/// for the display: a frame that was not swapped (its picture had not changed) did not
/// wait, so the host passes false for the frame after it, as for a swap seen not to wait.
int ChooseFrameCap(int fpsCap, bool vsyncAsked, bool vsyncAccepted, int displayHz, bool stillScreen);

class DesktopHost {
 public:
  /// Real frame times above this (a hitch, a stop in a debugger) count as this, seconds.
  static constexpr float MAX_FRAME_TIME = 0.1f;
  /// A still screen that changed nothing still runs a frame this often (seconds), and
  /// that frame counts the whole time since the last one.
  static constexpr float STILL_WAKE_SECONDS = 0.25f;

  /// Opens the window, the context and the renderer and installs the services.
  /// Fails with SDL's reason when there is no display to open a window on.
  static Result<std::unique_ptr<DesktopHost>> Create(Engine& engine, const DesktopHostOptions& options = {});
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  /// Runs paced frames until the window closes or the engine is asked to quit.
  void Run();
  /// One iteration without pacing: events, input, engine.Frame(dt), swap.
  void RunOneFrame(float dt);
  /// Applies the cursor state, polls the pending events and feeds the InputSystem.
  void PumpEvents();

  /// The web build's page became hidden or visible again (engine/src/platform/web):
  /// hidden counts as a lost focus, fed and run at once. Not used on the desktop.
  void NotePageVisible(bool visible);

  /// Neither closed nor asked to quit.
  bool running() const;
  bool closeRequested() const { return _closeRequested; }
  void RequestClose() { _closeRequested = true; }

  bool fullscreen() const { return _fullscreen; }
  void SetFullscreen(bool on);
  /// Whether the driver accepted the asked swap interval.
  bool swapIntervalAccepted() const { return _swapIntervalAccepted; }
  /// False once swaps with an accepted interval were seen not to wait for the display
  /// (SWAP_RUN swapped frames in a row at over NOT_WAITING_FPS: no display refreshes
  /// that fast); the loop then caps itself at the display's rate.
  bool swapsWait() const { return _swapsWait; }
  static constexpr int SWAP_RUN = 240;
  static constexpr double NOT_WAITING_FPS = 480.0;
  /// The display's refresh rate in Hz, 0 when SDL does not know it.
  int displayRefreshRate() const { return _displayHz; }
  /// The cap Run paces the next frame to (ChooseFrameCap with stillScreen's answer).
  int CurrentFrameCap() const;

  int windowWidth() const { return _windowWidth; }
  int windowHeight() const { return _windowHeight; }
  int drawableWidth() const { return _drawableWidth; }
  int drawableHeight() const { return _drawableHeight; }
  /// The last frame's real duration (swap to swap) and the time from its input poll
  /// to the end of its buffer swap, seconds; measured whatever time step the frame counted.
  float lastFrameSeconds() const { return _lastFrameSeconds; }
  float lastInputToSwapSeconds() const { return _lastInputToSwapSeconds; }
  /// How long the last frame's swap was held for its present time (paced frames), seconds.
  float lastSwapHoldSeconds() const { return _lastSwapHoldSeconds; }
  /// How frames are paced: "vsync on", "vsync off" or "vsync refused", and the cap,
  /// as in "vsync off, cap 144 fps".
  std::string PresentModeText() const;
  /// Frames run through RunOneFrame so far.
  long long framesRun() const { return _framesRun; }

  /// Raised while events are polled, before the frame that sees them.
  Event<HostPress>& pressed() { return _pressed; }
  /// Called once per iteration after the input is fed, with the measured frame time:
  /// returns the time the frame runs with instead (a replay plays its recorded frame
  /// times, and may run frames of its own without a picture before it returns).
  std::function<float(float)> frameTime;
  /// Called once per iteration after the input is fed and before engine.Frame,
  /// with that frame's time (simulated players, scripted runs).
  std::function<void(float)> beforeFrame;
  /// Called once per iteration after the swap (screenshots, frame limits).
  std::function<void()> afterFrame;
  /// Asked before each paced frame: true while the screen shows nothing that moves
  /// by itself (menus, the results), which then never redraws faster than the display.
  std::function<bool()> stillScreen;

 private:
  DesktopHost(Engine& engine, const DesktopHostOptions& options);
  Status Open();
  void UpdateSizes();
  /// Sleeps (and spins only the last fraction of a millisecond) until `due` (steady
  /// clock nanoseconds).
  static void WaitUntilNanoseconds(std::int64_t due);
  /// Waits until an event comes, the engine's next deadline or STILL_WAKE_SECONDS after
  /// `lastFrameStart`, and not sooner than a display period after it (still screens).
  void WaitForEvents(std::int64_t lastFrameStart);
  /// Pumps SDL's events; whether any are waiting to be read.
  static bool EventsPending();
  /// Keeps the run of swapped frames that tells whether the swaps wait for the display.
  void NoteSwap();

  Engine& _engine;
  DesktopHostOptions _options;
  std::unique_ptr<NativeWindow> _native;  // the window and its GL context
  std::unique_ptr<SdlInput> _input;
  bool _videoUp = false;
  bool _audioInstalled = false;
  bool _rendererInstalled = false;
  bool _closeRequested = false;
  bool _fullscreen = false;
  bool _swapIntervalAccepted = true;
  bool _swapsWait = true;
  bool _lastFrameSwapped = true;
  std::string _lastSwappedScene;  // the active scene at the last swap
  PresentPacer _pacer;
  std::int64_t _swapAt = 0;        // the planned frame's swap waits until then (0: no wait)
  bool _eventsWake = false;        // SDL_WaitEventTimeout sleeps until an event on this driver
  std::uint32_t _wakeEvent = 0;    // SDL event type that posted main-thread work pushes
  int _swapRun = 0;                // swapped frames in a row, up to SWAP_RUN
  std::int64_t _swapRunStart = 0;  // steady clock nanoseconds at the run's first swap
  float _lastFrameSeconds = 0.0f;
  float _lastInputToSwapSeconds = 0.0f;
  float _lastSwapHoldSeconds = 0.0f;
  std::uint64_t _lastSwapEnd = 0;
  int _displayHz = 0;
  int _windowWidth = 0;
  int _windowHeight = 0;
  int _drawableWidth = 0;
  int _drawableHeight = 0;
  long long _framesRun = 0;
  Event<HostPress> _pressed;
};

}  // namespace engine
