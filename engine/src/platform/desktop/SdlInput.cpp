#include "platform/desktop/SdlInput.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Largest length a stick value may have: below 1, so that also a reader that tells a
// pointer movement from a deflection by length takes it for a deflection.
constexpr float MAX_STICK_LENGTH = 0.9999f;
constexpr float AXIS_RANGE = 32767.0f;

float AxisUnit(Sint16 raw) { return std::clamp(static_cast<float>(raw) / AXIS_RANGE, -1.0f, 1.0f); }

// The platform's paste keys: Ctrl+V (Cmd+V on macOS) and Shift+Insert. The letter is
// the layout's V, wherever it sits.
bool IsPasteKey(const SDL_Keysym& key) {
#if defined(__APPLE__)
  constexpr Uint16 COMMAND = KMOD_GUI;
#else
  constexpr Uint16 COMMAND = KMOD_CTRL;
#endif
  const bool shift = (key.mod & KMOD_SHIFT) != 0, alt = (key.mod & KMOD_ALT) != 0;
  if (key.sym == SDLK_v) return (key.mod & COMMAND) != 0 && !shift && !alt;
  return key.sym == SDLK_INSERT && shift && (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
}
}  // namespace

SdlInput::SdlInput(SDL_Window* window, Event<HostPress>& pressed) : _window(window), _pressed(pressed) {
  _controllers.reserve(8);
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_IsGameController(i)) OpenController(i);
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
    _sensorsUp = true;
    for (int i = 0; i < SDL_NumSensors() && !_gyro; ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO) _gyro = SDL_SensorOpen(i);
  }
}

SdlInput::~SdlInput() {
  for (Controller& c : _controllers) SDL_GameControllerClose(c.controller);
  _controllers.clear();
  if (_gyro) SDL_SensorClose(_gyro);
  if (_sensorsUp) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  if (locked()) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void SdlInput::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
  _windowW = std::max(windowW, 1);
  _windowH = std::max(windowH, 1);
  _drawableW = std::max(drawableW, 1);
  _drawableH = std::max(drawableH, 1);
}

void SdlInput::Paste(InputSystem& in) {
  // Read only on the player's paste, and only while a text field has the keyboard.
  char* text = SDL_GetClipboardText();  // "" when there is none or it is not text
  if (!text) return;
  in.PasteText(text);
  SDL_free(text);
}

Vec2 SdlInput::ToPixels(float windowX, float windowY) const {
  const float sx = static_cast<float>(_drawableW) / static_cast<float>(_windowW);
  const float sy = static_cast<float>(_drawableH) / static_cast<float>(_windowH);
  return Vec2(windowX * sx, static_cast<float>(_drawableH) - windowY * sy);
}

void SdlInput::ApplyCursor(InputSystem& in) {
  const CursorLockMode lock = in.cursorLockState();
  const bool visible = in.cursorVisible();
  if (_cursorApplied && lock == _appliedLock && visible == _appliedVisible) return;
  const bool wasLocked = locked();
  const bool nowLocked = lock == CursorLockMode::Locked;
  if (!_cursorApplied || nowLocked != wasLocked) {
    // Relative mode can be refused (no pointer device, offscreen video): the game
    // still gets the motion SDL reports, so it is not an error.
    SDL_SetRelativeMouseMode(nowLocked ? SDL_TRUE : SDL_FALSE);
    _mouseDelta = Vec2(0.0f);
  }
  SDL_SetWindowGrab(_window, lock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(visible && !nowLocked ? SDL_ENABLE : SDL_DISABLE);
  _appliedLock = lock;
  _appliedVisible = visible;
  _cursorApplied = true;
}

void SdlInput::OpenController(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const Controller& c : _controllers)
    if (c.id == id) return;
  SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
  if (!gc) {
    Log::Warning(std::string("Game controller could not be opened (") + SDL_GetError() + ")");
    return;
  }
  _controllers.push_back({gc, id});
  Log::Info(std::string("Game controller connected: ") +
            (SDL_GameControllerName(gc) ? SDL_GameControllerName(gc) : "?"));
}

void SdlInput::CloseController(SDL_JoystickID id) {
  for (auto it = _controllers.begin(); it != _controllers.end(); ++it) {
    if (it->id != id) continue;
    SDL_GameControllerClose(it->controller);
    _controllers.erase(it);
    Log::Info("Game controller disconnected");
    return;
  }
}

Vec2 SdlInput::StickValue(Sint16 rawX, Sint16 rawY) {
  Vec2 v(AxisUnit(rawX), -AxisUnit(rawY));
  const float length = Vector2::Magnitude(v);
  if (length <= STICK_DEAD_ZONE) return Vec2(0.0f);
  // Rescale so the value grows from 0 at the edge of the dead zone: no jump there.
  const float scaled = std::min((length - STICK_DEAD_ZONE) / (1.0f - STICK_DEAD_ZONE), MAX_STICK_LENGTH);
  return v * (scaled / length);
}

Vec2 SdlInput::KeyboardMove() const {
  const Vec2 v(static_cast<float>(_keyRight) - static_cast<float>(_keyLeft),
               static_cast<float>(_keyForward) - static_cast<float>(_keyBack));
  return Vector2::ClampMagnitude(v, 1.0f);  // diagonals are not faster
}

void SdlInput::SyncBindings(InputSystem& in) {
  if (_feedsBuilt && _feedsVersion == in.bindingsVersion()) return;
  // Released with the old bindings first, so no action stays held.
  for (Feed& f : _feeds)
    if (f.button && f.sentPressed) in.SetButton(f.action, false);
  _feeds.clear();
  for (const InputBinding& b : in.bindings()) {
    const bool button = IsButtonControl(b.control);
    auto it = std::find_if(_feeds.begin(), _feeds.end(),
                           [&](const Feed& f) { return f.action == b.action && f.button == button; });
    if (it == _feeds.end()) {
      _feeds.push_back(Feed{b.action, button});
      it = _feeds.end() - 1;
    }
    it->controls |= 1u << static_cast<unsigned>(b.control);
  }
  _feedsVersion = in.bindingsVersion();
  _feedsBuilt = true;
}

bool SdlInput::ButtonDown(DeviceControl c) const {
  switch (c) {
    case DeviceControl::PointerPrimary:
      return _mouseFire;
    case DeviceControl::PointerSecondary:
      return _mouseRight;
    case DeviceControl::LeftTrigger:
      return _leftTrigger;
    case DeviceControl::RightTrigger:
      return _rightTrigger;
    case DeviceControl::EscapeKey:
      return _keyEscape;
    case DeviceControl::DebugKey:
      return _debugKey;
    default:
      return false;
  }
}

void SdlInput::UpdateButtons(InputSystem& in) {
  SyncBindings(in);
  for (Feed& f : _feeds) {
    if (!f.button) continue;
    bool down = false;
    for (DeviceControl c : {DeviceControl::PointerPrimary, DeviceControl::PointerSecondary, DeviceControl::LeftTrigger,
                            DeviceControl::RightTrigger, DeviceControl::EscapeKey, DeviceControl::DebugKey})
      down = down || (f.Has(c) && ButtonDown(c));
    if (down != f.sentPressed) {
      in.SetButton(f.action, down);
      f.sentPressed = down;
    }
  }
}

Result<SdlInput::KeyTable> SdlInput::ResolveKeys(const KeyMap& keys) {
  KeyTable table;
  table.fill(NO_FEED);
  for (const KeyBinding& k : keys) {
    const SDL_Scancode code = SDL_GetScancodeFromName(k.key.c_str());
    if (code == SDL_SCANCODE_UNKNOWN)
      return Result<KeyTable>::Failure("Key map refused: unknown key name \"" + k.key + "\"");
    const auto feed = static_cast<std::uint8_t>(k.feed);
    std::uint8_t& slot = table[static_cast<std::size_t>(code)];
    if (slot != NO_FEED && slot != feed)
      return Result<KeyTable>::Failure("Key map refused: key \"" + k.key + "\" is mapped twice");
    slot = feed;
  }
  return table;
}

void SdlInput::SyncKeys(InputSystem& in) {
  if (_keysBuilt && _keysVersion == in.keyMapVersion()) return;
  Result<KeyTable> resolved = ResolveKeys(in.keyMap());
  if (!resolved.ok()) Log::Error(resolved.error());
  if (resolved.ok() || !_keysBuilt) {
    _keys = resolved.ok() ? resolved.value() : ResolveKeys(DefaultKeyMap()).value();
    // Released with the old keys first, so no control stays held.
    _keyRight = _keyLeft = _keyForward = _keyBack = _keyEscape = _debugKey = false;
  }
  _keysVersion = in.keyMapVersion();
  _keysBuilt = true;
  UpdateButtons(in);
}

void SdlInput::HandleKey(KeyFeed feed, bool down, InputSystem& in) {
  switch (feed) {
    case KeyFeed::MoveForward:
      _keyForward = down;
      break;
    case KeyFeed::MoveBack:
      _keyBack = down;
      break;
    case KeyFeed::MoveLeft:
      _keyLeft = down;
      break;
    case KeyFeed::MoveRight:
      _keyRight = down;
      break;
    case KeyFeed::Submit:
      if (down) {
        in.PressSubmit();  // the UI presses its selected button
        _pressed.Raise(HostPress::Enter);
      }
      break;
    case KeyFeed::Escape:
      if (down) _pressed.Raise(HostPress::Escape);
      _keyEscape = down;
      UpdateButtons(in);
      break;
    case KeyFeed::Debug:
      _debugKey = down;
      UpdateButtons(in);
      break;
    case KeyFeed::PerfOverlay:
      if (down) _pressed.Raise(HostPress::PerfOverlay);
      break;
  }
}

void SdlInput::ReleaseAll(InputSystem& in) {
  _keyRight = _keyLeft = _keyForward = _keyBack = _keyEscape = false;
  _mouseLeft = _mouseFire = _mouseRight = false;
  _rightTrigger = _leftTrigger = false;
  _debugKey = false;
  _mouseDelta = Vec2(0.0f);
  UpdateButtons(in);
}

void SdlInput::HandleEvent(const SDL_Event& e, InputSystem& in) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches are handled as touches
      _mousePosition = Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      if (locked()) _mouseDelta += Vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      _mousePosition = Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT) {
        _mouseLeft = down;
        if (down) {
          _mouseLeftPressedThisFrame = true;
          // Only while the game holds the pointer is a press a shot. A free pointer
          // belongs to the UI (menus, the start button, results, settings): a press
          // there, on a widget or beside one, never reaches the weapon, also when
          // it starts the session.
          _mouseFire = locked();
        } else {
          _mouseFire = false;
        }
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        _mouseRight = down;
      }
      UpdateButtons(in);
      break;
    }
    case SDL_TEXTINPUT:
      in.TypeText(e.text.text);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Text fields take the editing keys, repeats included.
      if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) in.TypeBackspace();
      if (e.type == SDL_KEYDOWN && !e.key.repeat &&
          (e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER))
        in.TypeEnter();
      if (e.type == SDL_KEYDOWN && IsPasteKey(e.key.keysym) && in.textInputRequested()) Paste(in);
      if (e.key.repeat) break;
      SyncKeys(in);
      const auto scancode = static_cast<std::size_t>(e.key.keysym.scancode);
      if (scancode < _keys.size() && _keys[scancode] != NO_FEED)
        HandleKey(static_cast<KeyFeed>(_keys[scancode]), e.type == SDL_KEYDOWN, in);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(e.cdevice.which);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      _sawFinger = true;
      const Vec2 p(e.tfinger.x * static_cast<float>(_drawableW), (1.0f - e.tfinger.y) * static_cast<float>(_drawableH));
      const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        in.TouchDown(id, p);
      else if (e.type == SDL_FINGERMOTION)
        in.TouchMove(id, p);
      else
        in.TouchUp(id, p);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        ReleaseAll(in);
        in.SetApplicationFocus(false);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        in.SetApplicationFocus(true);
      }
      break;
    default:
      break;
  }
}

void SdlInput::FinishFrame(InputSystem& in) {
  // Controllers: the sticks and triggers of every connected one add up.
  Vec2 rightStick(0.0f), leftStick(0.0f);
  float rightTrigger = 0.0f, leftTrigger = 0.0f;
  for (const Controller& c : _controllers) {
    SDL_GameController* gc = c.controller;
    rightStick += StickValue(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_RIGHTX),
                             SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_RIGHTY));
    leftStick += StickValue(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTX),
                            SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTY));
    rightTrigger = std::max(rightTrigger, AxisUnit(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
    leftTrigger = std::max(leftTrigger, AxisUnit(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
  }
  rightStick = Vector2::ClampMagnitude(rightStick, MAX_STICK_LENGTH);
  leftStick = Vector2::ClampMagnitude(leftStick, MAX_STICK_LENGTH);
  SyncKeys(in);
  _rightTrigger = _rightTrigger ? rightTrigger > TRIGGER_RELEASE : rightTrigger > TRIGGER_PRESS;
  _leftTrigger = _leftTrigger ? leftTrigger > TRIGGER_RELEASE : leftTrigger > TRIGGER_PRESS;
  UpdateButtons(in);

  // Mouse motion while locked is SDL's relative motion, y up, sent in the frame it
  // came as a pointer movement whatever its size. Raw motion is not scaled to the
  // drawable: the sensitivity must not depend on the display's pixel density.
  if (!locked()) _mouseDelta = Vec2(0.0f);
  const Vec2 pixels(_mouseDelta.x, -_mouseDelta.y);
  _mouseDelta = Vec2(0.0f);
  const Vec2 keys = KeyboardMove();
  for (Feed& f : _feeds) {
    if (f.button) continue;
    Vec2 value(0.0f);
    ValueSource source = ValueSource::Stick;
    if (f.Has(DeviceControl::PointerMotion) && pixels != Vec2(0.0f)) {
      value = pixels;
      source = ValueSource::Pointer;
    } else if (f.Has(DeviceControl::DirectionKeys) && keys != Vec2(0.0f)) {
      value = keys;
    } else {
      if (f.Has(DeviceControl::LeftStick)) value += leftStick;
      if (f.Has(DeviceControl::RightStick)) value += rightStick;
      value = Vector2::ClampMagnitude(value, MAX_STICK_LENGTH);
    }
    if (value != f.sentValue || source != f.sentSource) {
      in.SetValue(f.action, value, source);
      f.sentValue = value;
      f.sentSource = source;
    }
  }

  // The pointer for the UI: while the game holds it, it rests at the centre and does
  // not press widgets.
  if (locked()) {
    in.SetPointer(Vec2(static_cast<float>(_drawableW) * 0.5f, static_cast<float>(_drawableH) * 0.5f), false);
  } else {
    in.SetPointer(ToPixels(_mousePosition.x, _mousePosition.y), _mouseLeft || _mouseLeftPressedThisFrame);
  }
  _mouseLeftPressedThisFrame = false;

  in.SetTouchscreenPresent(_sawFinger || SDL_GetNumTouchDevices() > 0);
  in.SetGyroscopePresent(_gyro != nullptr);
  if (_gyro) {
    SDL_SensorUpdate();
    float w[3] = {0.0f, 0.0f, 0.0f};
    if (SDL_SensorGetData(_gyro, w, 3) == 0)
      if (Gyroscope* g = in.gyroscope()) g->SetAngularVelocity(Vec3(w[0], w[1], w[2]));
  }
  in.SetScreenSize(_drawableW, _drawableH);
}

}  // namespace engine
