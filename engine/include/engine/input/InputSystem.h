#pragma once
// The input service: named actions delivered to the components a PlayerInput binds
// (the game names them and says which device control feeds which, InputBindings); the touchscreen (slots with phases)
// and per-finger touches; the gyroscope; the pointer's lock and visibility; the screen size.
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
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/Cursor.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputValue.h"
#include "engine/input/KeyMap.h"
#include "engine/input/Touch.h"
#include "engine/input/TypingQueue.h"
#include "engine/math/Math.h"

namespace engine {

class InputSystem : public EngineService {
 public:
  static constexpr int MAX_TOUCHES = 10;
  static InputSystem& Get();

  // --- feeding (host or script), delivered at the next frame's input step ---
  /// A button action changed: pressed or released.
  void SetButton(std::string_view action, bool pressed);
  /// A value action changed (a pointer movement, a stick deflection). A feeder that
  /// knows its device says which it is (see InputValue::IsMovement).
  void SetValue(std::string_view action, Vec2 value, ValueSource source = ValueSource::Unspecified);
  /// Current value of an action as last fed.
  InputValue GetValue(std::string_view action) const;

  /// Which device controls feed which actions (the game's choice); devices read it.
  void SetBindings(InputBindings bindings) {
    _inputBindings = std::move(bindings);
    ++_bindingsVersion;
  }
  const InputBindings& bindings() const { return _inputBindings; }
  /// Changes each time SetBindings is called, so a device can keep what it derived.
  unsigned bindingsVersion() const { return _bindingsVersion; }

  /// Which physical key feeds which control (the game's choice); DefaultKeyMap() until
  /// the game sets its own. A keyboard device resolves it when it changes.
  void SetKeyMap(KeyMap keys) {
    _keyMap = std::move(keys);
    ++_keyMapVersion;
  }
  const KeyMap& keyMap() const { return _keyMap; }
  /// Changes each time SetKeyMap is called.
  unsigned keyMapVersion() const { return _keyMapVersion; }

  void SetTouchscreenPresent(bool present) { _touchscreenPresent = present; }
  /// Finger events in screen pixels, bottom-left origin. `id` is the device's finger id.
  void TouchDown(std::int64_t id, Vec2 position);
  void TouchMove(std::int64_t id, Vec2 position);
  void TouchUp(std::int64_t id, Vec2 position, bool canceled = false);

  void SetGyroscopePresent(bool present) { _gyroPresent = present; }

  /// The window gained or lost the keyboard focus (the player switched away);
  /// focusChanged is raised with it at the next frame's input step.
  void SetApplicationFocus(bool hasFocus);

  /// Text typed on a keyboard (UTF-8), Backspace (removes the character before the
  /// caret) and Enter (ends the edit): queued in the order they come and delivered
  /// from the next input step on, a frame's worth at a time (TypingQueue), none lost.
  void TypeText(std::string_view utf8) { _typing.Text(utf8); }
  void TypeBackspace() { _typing.Backspace(); }
  void TypeEnter() { _typing.Enter(); }
  /// Text pasted from the clipboard: typed as it is, except that line breaks at its end
  /// are left out (a copied line often carries its own).
  void PasteText(std::string_view utf8);
  /// A text field has the keyboard: called by it every frame it does, so the host knows
  /// whether a paste key has anywhere to go. Forgotten at the next input step.
  void RequestTextInput() { _textInputRequested = true; }
  /// A text field asked for the keyboard since the last input step (read by the host
  /// while it polls its events, before that step).
  bool textInputRequested() const { return _textInputRequested; }

  void SetScreenSize(int width, int height) {
    _screenWidth = width;
    _screenHeight = height;
  }

  // --- reading (game code) ---
  /// The touchscreen's slots of this frame, or nullptr when there is no touchscreen.
  const std::vector<TouchSlot>* touchscreen() const { return _touchscreenPresent ? &_slots : nullptr; }
  /// Per-finger tracking must be switched on to report activeTouches (counted).
  void EnableEnhancedTouch() { ++_enhancedTouch; }
  void DisableEnhancedTouch() {
    if (_enhancedTouch > 0) --_enhancedTouch;
  }
  bool enhancedTouchEnabled() const { return _enhancedTouch > 0; }
  /// Touches in progress and those that ended in this frame; empty while per-finger
  /// tracking is off.
  const std::vector<ActiveTouch>& activeTouches() const { return _enhancedTouch > 0 ? _active : _none; }

  /// The device's gyroscope, or nullptr when it has none.
  Gyroscope* gyroscope() { return _gyroPresent ? &_gyro : nullptr; }

  CursorLockMode cursorLockState() const { return _lockState; }
  void SetCursorLockState(CursorLockMode m) { _lockState = m; }
  bool cursorVisible() const { return _cursorVisible; }
  void SetCursorVisible(bool v) { _cursorVisible = v; }

  /// This frame's share of the typing, in the order a text field applies it: first
  /// typedBackspaces(), then typedText() (at most TYPED_TEXT_CAPACITY bytes of whole
  /// UTF-8 characters, a line break as "\n"), then typedEnter(). Typing that does not
  /// fit this frame comes in the next ones, in order.
  static constexpr std::size_t TYPED_TEXT_CAPACITY = TypingQueue::FRAME_CAPACITY;
  std::string_view typedText() const { return _typed.text(); }
  int typedBackspaces() const { return _typed.backspaces; }
  bool typedEnter() const { return _typed.enter; }

  int screenWidth() const { return _screenWidth; }
  int screenHeight() const { return _screenHeight; }

  /// Raised in the input step after the touches of the frame are settled and before
  /// actions are delivered (the UI's event system routes pointers here).
  Event<>& framePointers() { return _framePointers; }
  /// Whether the window has the focus, as last delivered (true until told otherwise).
  bool applicationFocused() const { return _focused; }
  /// Raised in the input step, before actions are delivered, when the focus changed
  /// since the last frame: true when the window got it back, false when it lost it.
  Event<bool>& focusChanged() { return _focusChanged; }
  /// Mouse pointer position (pixels, bottom-left origin) and primary button, fed by
  /// the host for the UI's event system.
  void SetPointer(Vec2 position, bool down) {
    _pointerPosition = position;
    _pointerDown = down;
    _pointerPresent = true;
  }
  Vec2 pointerPosition() const { return _pointerPosition; }
  bool pointerDown() const { return _pointerDown; }
  bool pointerPresent() const { return _pointerPresent; }
  /// The submit key (Enter) was pressed: the UI's event system presses its selected
  /// button in this frame's input step. Forgotten at the end of that step.
  void PressSubmit() { _submitPressed = true; }
  bool submitPressed() const { return _submitPressed; }
  /// The UI consumed the current press: the host does not deliver it to the action bound to the button.
  void SetPointerOverUI(bool v) { _pointerOverUI = v; }
  bool pointerOverUI() const { return _pointerOverUI; }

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
  std::vector<std::unique_ptr<Binding>> _bindings;
  bool _deliveringActions = false;
  HandlerId _lastBinding = 0;
  std::vector<Pending> _pending;
  std::vector<Pending> _delivering;
  std::vector<std::pair<std::string, InputValue>> _values;

  InputBindings _inputBindings;
  unsigned _bindingsVersion = 0;
  KeyMap _keyMap = DefaultKeyMap();
  unsigned _keyMapVersion = 0;

  // Typing fed by the host, and this frame's share of it (fixed buffers, no allocation).
  TypingQueue _typing;
  TypingQueue::Frame _typed;
  bool _textInputRequested = false;

  bool _touchscreenPresent = false;
  std::array<Finger, MAX_TOUCHES> _fingers{};
  std::vector<TouchSlot> _slots;
  std::vector<ActiveTouch> _active;
  std::vector<ActiveTouch> _none;
  int _enhancedTouch = 0;

  bool _gyroPresent = false;
  Gyroscope _gyro;
  CursorLockMode _lockState = CursorLockMode::None;
  bool _cursorVisible = true;
  int _screenWidth = 1280;
  int _screenHeight = 720;
  Event<> _framePointers;
  bool _focused = true;       // as delivered
  bool _pendingFocus = true;  // as last fed
  Event<bool> _focusChanged;
  Vec2 _pointerPosition{0.0f};
  bool _pointerDown = false;
  bool _pointerPresent = false;
  bool _pointerOverUI = false;
  bool _submitPressed = false;
};

}  // namespace engine
