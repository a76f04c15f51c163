#pragma once
// Turns SDL's events and device states into the InputSystem's actions, touches,
// pointer, gyroscope and typing (text events, the editing keys, and the clipboard on
// the paste keys while a text field has the keyboard). Which control feeds which
// action is the InputSystem's bindings, which key feeds which control its key map (both
// the game's data). Buttons are fed as they
// happen (a press and its release in one frame both arrive); motion and sticks once per
// frame, when they change, with their source: a mouse movement of any size is a pointer
// movement, a stick a deflection.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyMap.h"
#include "engine/platform/DesktopHost.h"

namespace engine {

class SdlInput {
 public:
  /// Stick deflections below this fraction of full travel count as none.
  static constexpr float STICK_DEAD_ZONE = 0.15f;
  /// A trigger presses above this fraction of its travel and releases below the other.
  static constexpr float TRIGGER_PRESS = 0.5f;
  static constexpr float TRIGGER_RELEASE = 0.3f;

  SdlInput(SDL_Window* window, Event<HostPress>& pressed);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Window size (screen coordinates) and drawable size (pixels) for coordinate mapping.
  void SetSizes(int windowW, int windowH, int drawableW, int drawableH);
  /// Applies the game's cursor lock and visibility to SDL when they changed.
  void ApplyCursor(InputSystem& in);
  void HandleEvent(const SDL_Event& e, InputSystem& in);
  /// After the frame's events: the value actions, pointer, gyroscope, screen size.
  void FinishFrame(InputSystem& in);
  /// Releases every held key and button (the window lost focus).
  void ReleaseAll(InputSystem& in);

  /// Maps a stick's raw axes (-32768..32767, y down) to -1..1 with y up, a radial
  /// dead zone and a length below 1 (so also a reader that goes by length takes it
  /// for a deflection).
  static Vec2 StickValue(Sint16 rawX, Sint16 rawY);

  /// A key map resolved to SDL's scancodes: the KeyFeed of each scancode, NO_FEED for none.
  static constexpr std::uint8_t NO_FEED = 0xff;
  using KeyTable = std::array<std::uint8_t, SDL_NUM_SCANCODES>;
  /// Resolves a key map's names (SDL_GetScancodeFromName); refuses a name SDL does not
  /// know and a key mapped to two feeds, saying which.
  static Result<KeyTable> ResolveKeys(const KeyMap& keys);

 private:
  struct Controller {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
  };
  /// The clipboard's text into the InputSystem, typed as a paste.
  static void Paste(InputSystem& in);
  void OpenController(int deviceIndex);
  void CloseController(SDL_JoystickID id);
  /// One action fed by the controls bound to it (buttons and values apart).
  struct Feed {
    std::string action;
    bool button = false;
    unsigned controls = 0;  // bit per DeviceControl
    bool sentPressed = false;
    Vec2 sentValue{0.0f};
    ValueSource sentSource = ValueSource::Stick;  // what a still value is sent as
    bool Has(DeviceControl c) const { return (controls & (1u << static_cast<unsigned>(c))) != 0; }
  };
  /// Rebuilds the feeds when the game changed the bindings.
  void SyncBindings(InputSystem& in);
  /// Resolves the key map when the game changed it; a refused map leaves the keys as they were.
  void SyncKeys(InputSystem& in);
  void HandleKey(KeyFeed feed, bool down, InputSystem& in);
  bool ButtonDown(DeviceControl c) const;
  void UpdateButtons(InputSystem& in);
  Vec2 KeyboardMove() const;
  Vec2 ToPixels(float windowX, float windowY) const;  // window coordinates -> bottom-left pixels
  /// The game holds the pointer (relative mouse mode), as last applied.
  bool locked() const { return _appliedLock == CursorLockMode::Locked; }

  SDL_Window* _window;
  Event<HostPress>& _pressed;
  int _windowW = 1, _windowH = 1, _drawableW = 1, _drawableH = 1;

  bool _cursorApplied = false;
  CursorLockMode _appliedLock = CursorLockMode::None;
  bool _appliedVisible = true;

  std::vector<Feed> _feeds;
  unsigned _feedsVersion = 0;
  bool _feedsBuilt = false;

  // Mouse
  Vec2 _mouseDelta{0.0f};  // window units moved while locked in this frame
  Vec2 _mousePosition{0.0f};
  bool _mouseLeft = false;
  bool _mouseLeftPressedThisFrame = false;  // a click shorter than a frame still reaches the UI
  bool _mouseFire = false;                  // the held left button, unless the UI took its press
  bool _mouseRight = false;

  // Keyboard: the resolved key map, then right, left, forward, back
  KeyTable _keys{};
  unsigned _keysVersion = 0;
  bool _keysBuilt = false;
  bool _keyRight = false, _keyLeft = false, _keyForward = false, _keyBack = false;
  bool _keyEscape = false;
  bool _debugKey = false;  // F3

  // Controllers
  std::vector<Controller> _controllers;
  bool _rightTrigger = false;
  bool _leftTrigger = false;

  // Touch and gyroscope
  bool _sawFinger = false;
  SDL_Sensor* _gyro = nullptr;
  bool _sensorsUp = false;
};

}  // namespace engine
