#pragma once
// Input: named actions ("Fire", "Look", "Ads", "Move") delivered to the components a
// PlayerInput binds; the touchscreen (slots with phases) and per-finger touches; the
// gyroscope; the pointer's lock and visibility; the screen size.
//
// Devices never call game code directly: a host (desktop SDL, or a script in tests)
// feeds values into the InputSystem at any time, and the engine delivers them in the
// input step at the start of the next frame.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"

namespace engine {

/// The value an action delivers: a button (isPressed) or two floats.
struct InputValue {
  bool isPressed = false;
  Vec2 vector{0.0f};
  Vec2 Get() const { return vector; }
};

enum class TouchPhase : std::uint8_t { None, Began, Moved, Ended, Canceled, Stationary };

/// One slot of the touchscreen in this frame. Positions in screen pixels from the
/// bottom-left corner.
struct TouchSlot {
  int touchId = 0;
  TouchPhase phase = TouchPhase::None;
  Vec2 position{0.0f};
  Vec2 delta{0.0f};  // movement since the previous frame
};

/// A finger's touch as per-finger tracking reports it.
struct ActiveTouch {
  int fingerIndex = 0;
  bool inProgress = false;  // false in the frame it ended or was cancelled
  TouchPhase phase = TouchPhase::None;
  Vec2 startScreenPosition{0.0f};
  Vec2 screenPosition{0.0f};
  Vec2 delta{0.0f};
};

enum class CursorLockMode : std::uint8_t { None, Locked, Confined };

class Gyroscope {
 public:
  void Enable() { enabled_ = true; }
  void Disable() { enabled_ = false; }
  bool enabled() const { return enabled_; }
  /// Radians per second about the device's x, y and z axes.
  Vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vec3 w) { angularVelocity_ = w; }  // host / script

 private:
  bool enabled_ = false;
  Vec3 angularVelocity_{0.0f};
};

class InputSystem : public EngineService {
 public:
  static constexpr int MAX_TOUCHES = 10;
  static InputSystem& Get();

  // --- feeding (host or script), delivered at the next frame's input step ---
  /// A button action changed: pressed or released.
  void SetButton(std::string_view action, bool pressed);
  /// A value action changed (a pointer movement, a stick deflection).
  void SetValue(std::string_view action, Vec2 value);
  /// Current value of an action as last fed.
  InputValue GetValue(std::string_view action) const;

  void SetTouchscreenPresent(bool present) { touchscreenPresent_ = present; }
  /// Finger events in screen pixels, bottom-left origin. `id` is the device's finger id.
  void TouchDown(std::int64_t id, Vec2 position);
  void TouchMove(std::int64_t id, Vec2 position);
  void TouchUp(std::int64_t id, Vec2 position, bool canceled = false);

  void SetGyroscopePresent(bool present) { gyroPresent_ = present; }

  void SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
  }

  // --- reading (game code) ---
  /// The touchscreen's slots of this frame, or nullptr when there is no touchscreen.
  const std::vector<TouchSlot>* touchscreen() const { return touchscreenPresent_ ? &slots_ : nullptr; }
  /// Per-finger tracking must be switched on to report activeTouches (counted).
  void EnableEnhancedTouch() { ++enhancedTouch_; }
  void DisableEnhancedTouch() {
    if (enhancedTouch_ > 0) --enhancedTouch_;
  }
  bool enhancedTouchEnabled() const { return enhancedTouch_ > 0; }
  /// Touches in progress and those that ended in this frame; empty while per-finger
  /// tracking is off.
  const std::vector<ActiveTouch>& activeTouches() const { return enhancedTouch_ > 0 ? active_ : none_; }

  /// The device's gyroscope, or nullptr when it has none.
  Gyroscope* gyroscope() { return gyroPresent_ ? &gyro_ : nullptr; }

  CursorLockMode cursorLockState() const { return lockState_; }
  void SetCursorLockState(CursorLockMode m) { lockState_ = m; }
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool v) { cursorVisible_ = v; }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  /// Raised in the input step after the touches of the frame are settled and before
  /// actions are delivered (the UI's event system routes pointers here).
  Event<>& framePointers() { return framePointers_; }
  /// Mouse pointer position (pixels, bottom-left origin) and primary button, fed by
  /// the host for the UI's event system.
  void SetPointer(Vec2 position, bool down) {
    pointerPosition_ = position;
    pointerDown_ = down;
    pointerPresent_ = true;
  }
  Vec2 pointerPosition() const { return pointerPosition_; }
  bool pointerDown() const { return pointerDown_; }
  bool pointerPresent() const { return pointerPresent_; }
  /// The UI consumed the current press: the host should not turn it into "Fire".
  void SetPointerOverUI(bool v) { pointerOverUI_ = v; }
  bool pointerOverUI() const { return pointerOverUI_; }

  // --- routing ---
  using Handler = std::function<void(const InputValue&)>;
  HandlerId Bind(std::string_view action, Ref<Component> receiver, Handler handler);
  void Unbind(HandlerId id);

  void OnFrameInput() override;

 private:
  struct Binding {
    HandlerId id;
    std::string action;
    Ref<Component> receiver;
    Handler handler;
    bool dead = false;
  };
  struct Pending {
    std::string action;
    InputValue value;
  };
  struct Finger {
    bool used = false;
    std::int64_t deviceId = 0;
    bool endedThisFrame = false;
    bool canceled = false;
    bool began = false;
    bool liftedPending = false;
    Vec2 start{0.0f};
    Vec2 position{0.0f};
    Vec2 lastFramePosition{0.0f};
  };
  Finger* FindFinger(std::int64_t id);

  // Heap-held so a handler may bind or unbind while actions are delivered without
  // moving the binding being called; unbinding during delivery only marks it.
  std::vector<std::unique_ptr<Binding>> bindings_;
  bool deliveringActions_ = false;
  HandlerId lastBinding_ = 0;
  std::vector<Pending> pending_;
  std::vector<Pending> delivering_;
  std::vector<std::pair<std::string, InputValue>> values_;

  bool touchscreenPresent_ = false;
  std::array<Finger, MAX_TOUCHES> fingers_{};
  std::vector<TouchSlot> slots_;
  std::vector<ActiveTouch> active_;
  std::vector<ActiveTouch> none_;
  int enhancedTouch_ = 0;

  bool gyroPresent_ = false;
  Gyroscope gyro_;
  CursorLockMode lockState_ = CursorLockMode::None;
  bool cursorVisible_ = true;
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  Event<> framePointers_;
  Vec2 pointerPosition_{0.0f};
  bool pointerDown_ = false;
  bool pointerPresent_ = false;
  bool pointerOverUI_ = false;
};

/// Binds named actions of the InputSystem to components, like a scene's player input
/// object: a bound handler is called on the frame's input step while the receiving
/// component exists and its object is active (also when the component is disabled).
class PlayerInput : public Component {
 public:
  template <typename C>
  void Bind(std::string_view action, C* receiver, void (C::*method)(const InputValue&)) {
    BindFn(action, receiver, [receiver, method](const InputValue& v) { (receiver->*method)(v); });
  }
  void BindFn(std::string_view action, Component* receiver, InputSystem::Handler handler);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Entry {
    std::string action;
    Ref<Component> receiver;
    InputSystem::Handler handler;
    HandlerId id = 0;
  };
  std::vector<Entry> entries_;
};

/// The system pointer.
class Cursor {
 public:
  static CursorLockMode lockState();
  static void SetLockState(CursorLockMode mode);
  static bool visible();
  static void SetVisible(bool visible);
};

/// The screen (window) size in pixels.
class Screen {
 public:
  static int width();
  static int height();
  /// (width, height), for layout arithmetic.
  static Vec2 size();
};

}  // namespace engine
