#pragma once
// Turns SDL's events and device states into the InputSystem's actions, touches,
// pointer and gyroscope. Buttons are fed as they happen (a press and its release in
// one frame both arrive); motion and sticks once per frame, when they change.

#include <SDL.h>

#include <vector>

#include "engine/core/Event.h"
#include "engine/input/Input.h"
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
  /// After the frame's events: "Look", "Move", pointer, gyroscope, screen size.
  void FinishFrame(InputSystem& in);
  /// Releases every held key and button (the window lost focus).
  void ReleaseAll(InputSystem& in);

  /// Maps a stick's raw axes (-32768..32767, y down) to -1..1 with y up, a radial
  /// dead zone and a length below 1, so it is never taken for a pointer movement.
  static Vec2 StickValue(Sint16 rawX, Sint16 rawY);

 private:
  struct Controller {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
  };
  void OpenController(int deviceIndex);
  void CloseController(SDL_JoystickID id);
  void UpdateButtons(InputSystem& in);
  Vec2 KeyboardMove() const;
  Vec2 ToPixels(float windowX, float windowY) const;  // window coordinates -> bottom-left pixels
  /// The game holds the pointer (relative mouse mode), as last applied.
  bool locked() const { return appliedLock_ == CursorLockMode::Locked; }

  SDL_Window* window_;
  Event<HostPress>& pressed_;
  int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;

  bool cursorApplied_ = false;
  CursorLockMode appliedLock_ = CursorLockMode::None;
  bool appliedVisible_ = true;

  // Mouse
  Vec2 mouseDelta_{0.0f};  // window units moved while locked and not yet sent as "Look"
  Vec2 mousePosition_{0.0f};
  bool mouseLeft_ = false;
  bool mouseLeftPressedThisFrame_ = false;  // a click shorter than a frame still reaches the UI
  bool mouseFire_ = false;                  // the held left button counts as "Fire"
  bool mouseRight_ = false;

  // Keyboard: right, left, forward, back
  bool keyRight_ = false, keyLeft_ = false, keyForward_ = false, keyBack_ = false;

  // Controllers
  std::vector<Controller> controllers_;
  bool triggerFire_ = false;
  bool triggerAds_ = false;

  // Touch and gyroscope
  bool sawFinger_ = false;
  SDL_Sensor* gyro_ = nullptr;
  bool sensorsUp_ = false;

  // What was last fed, so values are fed only when they change.
  bool sentFire_ = false;
  bool sentAds_ = false;
  Vec2 sentLook_{0.0f};
  Vec2 sentMove_{0.0f};
};

}  // namespace engine
