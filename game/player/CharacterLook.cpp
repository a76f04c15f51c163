/*
 * OnLook only stores the latest value; Update adds touch, action and gyroscope input to two
 * running angles, clamps the pitch, records both angles and writes the rotations. While a replay
 * plays, recorded angles replace those inputs, and ADS toggles pass through OnReplayAds instead of
 * ToggleADS. LateUpdate eases the camera's field of view towards the value for the aiming state.
 * Awake has to come before any ADS switch, because it saves the base sensitivities that leaving
 * ADS puts back.
 */
#include "game/player/CharacterLook.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/replay/SessionReplay.h"

namespace aimwell {

using engine::Vec2;
using engine::Vec3;

namespace {
// Below this squared length a "Look" value counts as no input.
constexpr float LOOK_DEADZONE_SQR = 1e-10f;
}  // namespace

void CharacterLook::Awake() {
  if (!playerBody) {
    if (engine::GameObject* parent = gameObject()->parent()) playerBody = parent;
  }
  engine::GameObject* yawSource = playerBody ? playerBody.get() : gameObject();
  _yaw = yawSource->transform().eulerAngles().y;
  float pitch = transform().localEulerAngles().x;
  // A local angle of 350 becomes -10; unconverted, the clamp in Update would throw the view to
  // maxPitch.
  if (pitch > 180.0f) pitch -= 360.0f;
  _pitch = pitch;
  RefreshSensitivity();
}

void CharacterLook::OnEnable() {
  if (!playerCamera) playerCamera = GetComponentInChildren<engine::Camera>();
  _currentGyro = engine::InputSystem::Get().gyroscope();
  if (_currentGyro) _currentGyro->Enable();
}

void CharacterLook::OnDisable() {
  if (_currentGyro) _currentGyro->Disable();
}

void CharacterLook::OnLook(const engine::InputValue& value) {
  _lookInput = value.Get();
  _lookIsMovement = value.IsMovement();
  _lookIsTouch = value.source == engine::ValueSource::Touch;
}

void CharacterLook::OnAds(const engine::InputValue& value) {
  if (value.isPressed) ToggleADS();
}

void CharacterLook::OnReplayAds(const engine::InputValue& value) {
  if (value.isPressed && SessionReplay::Get().playing()) SwitchAds();
}

void CharacterLook::ToggleADS() {
  if (!SessionReplay::Get().playing()) SwitchAds();  // a replay aims as recorded
}

void CharacterLook::SwitchAds() {
  SessionReplay::Get().RecordEvent(ReplayEventKind::AdsToggle);
  // The flag still holds the old state here, so true means the player is leaving ADS.
  if (_isAiming)
    UseBaseSensitivities();
  else
    UseAdsSensitivities();
  _isAiming = !_isAiming;
}

// While aiming, write all three current sensitivities before calling: one left alone still holds
// its ADS value, which would be saved as the base.
void CharacterLook::RefreshSensitivity() {
  _baseMouseSens = mouseSensitivity;
  _baseTouchSens = touchSensitivity;
  _baseStickSens = stickSensitivity;
  if (_isAiming) UseAdsSensitivities();
}

void CharacterLook::UpdateSensitivityForAds() {
  if (_isAiming)
    UseAdsSensitivities();
  else
    UseBaseSensitivities();
}

void CharacterLook::SetRecoilOffset(Vec3 offset) { _recoilOffset = offset; }

void CharacterLook::UseAdsSensitivities() {
  mouseSensitivity = adsMouseSensitivity;
  touchSensitivity = adsTouchSensitivity;
  stickSensitivity = adsStickSensitivity;
}

void CharacterLook::UseBaseSensitivities() {
  mouseSensitivity = _baseMouseSens;
  touchSensitivity = _baseTouchSens;
  stickSensitivity = _baseStickSens;
}

void CharacterLook::Update() {
  SessionReplay& replay = SessionReplay::Get();
  if (replay.playing()) {
    // With no current frame, the angles stay as they were.
    if (const ReplayFrame* frame = replay.currentFrame()) {
      _yaw = frame->yaw;
      _pitch = frame->pitch;
    }
  } else {
    // A touch that turned the view uses up the action look for this frame, so one finger reported
    // both ways does not count twice. The gyroscope adds to either.
    if (!ApplyTouchLook()) ApplyActionLook();
    ApplyGyroLook();
  }

  _pitch = engine::Mathf::Clamp(_pitch, minPitch, maxPitch);
  replay.RecordLook(_yaw, _pitch);
  ApplyRotation();
}

void CharacterLook::ApplyRotation() {
  if (playerBody) playerBody->transform().SetRotation(engine::Rotation::Euler(0.0f, _yaw, 0.0f));
  // Recoil never enters _pitch, so it is not clamped with it, and a zero offset brings the view
  // back to the player's own aim.
  transform().SetLocalRotation(engine::Rotation::Euler(_pitch, 0.0f, 0.0f) * engine::Rotation::Euler(_recoilOffset));
}

LookStart CharacterLook::CaptureReplayStart() const {
  LookStart start;
  start.yaw = _yaw;
  start.pitch = _pitch;
  start.aiming = _isAiming;
  start.fieldOfView = playerCamera ? playerCamera->fieldOfView : normalFov;
  start.recoilOffset = _recoilOffset;
  return start;
}

void CharacterLook::RestoreReplayStart(const LookStart& start) {
  _yaw = start.yaw;
  _pitch = start.pitch;
  // Sets the state without SwitchAds, which would record an extra AdsToggle event.
  if (_isAiming != start.aiming) {
    if (start.aiming)
      UseAdsSensitivities();
    else
      UseBaseSensitivities();
    _isAiming = start.aiming;
  }
  if (playerCamera) playerCamera->fieldOfView = start.fieldOfView;
  _recoilOffset = start.recoilOffset;
  ApplyRotation();
}

bool CharacterLook::ApplyTouchLook() {
  const std::vector<engine::TouchSlot>* slots = engine::InputSystem::Get().touchscreen();
  if (!slots || slots->empty()) return false;
  // The test is on where the finger is now, so a joystick touch that slides into the
  // right half turns the view too.
  const float halfWidth = static_cast<float>(engine::Screen::width()) / 2.0f;
  for (const engine::TouchSlot& slot : *slots) {
    if (slot.phase == engine::TouchPhase::Moved && slot.position.x >= halfWidth) {
      ApplyTouchDelta(slot.delta);
      return true;
    }
  }
  return false;
}

void CharacterLook::ApplyTouchDelta(Vec2 delta) {
  _yaw += delta.x * touchSensitivity;
  // Lower pitch looks up, hence the minus: a drag of (20, 10) at 0.15 adds 3 degrees of yaw and
  // takes 1.5 from the pitch.
  _pitch += (invertY ? delta.y : -delta.y) * touchSensitivity;
}

void CharacterLook::ApplyActionLook() {
  const float x = _lookInput.x;
  const float y = _lookInput.y;
  const float sqr = x * x + y * y;
  if (sqr < LOOK_DEADZONE_SQR) return;
  if (_lookIsTouch) {
    ApplyTouchDelta(_lookInput);  // a finger's movement turns as a touch on the screen does
    return;
  }
  const float dy = invertY ? y : -y;
  if (_lookIsMovement) {
    // A pointer movement in pixels: already a per-frame amount.
    _yaw += x * mouseSensitivity;
    _pitch += dy * mouseSensitivity;
  } else {
    // A stick deflection: a rate.
    const float dt = engine::Time::deltaTime();
    // Scaled by frame time, unlike the pointer: full deflection at 120 degrees per second turns 2
    // degrees in a frame of 1/60 s.
    _yaw += x * stickSensitivity * dt;
    _pitch += dy * stickSensitivity * dt;
  }
}

void CharacterLook::ApplyGyroLook() {
  if (!enableGyro || !_currentGyro || !_currentGyro->enabled()) return;
  const Vec3 w = _currentGyro->angularVelocity();
  // Rates are per frame on purpose: the turn per frame does not depend on the frame time.
  const float yawRate = std::fabs(w.y) < gyroThreshold ? 0.0f : (gyroInvertX ? w.y : -w.y);
  const float pitchRate = std::fabs(w.x) < gyroThreshold ? 0.0f : (gyroInvertY ? -w.x : w.x);
  _yaw += gyroSensitivity * yawRate;
  _pitch += gyroSensitivity * pitchRate;
}

void CharacterLook::LateUpdate() {
  if (!playerCamera) return;
  const float target = _isAiming ? adsFov : normalFov;
  // The share of the remaining gap closed this frame: at 0.016 s and a smoothing of 10 it is 0.16,
  // so 60 moves to 56.8 on the way to 40. The clamp makes a long frame land on the target instead
  // of overshooting it.
  const float a = engine::Mathf::Clamp01(engine::Time::deltaTime() * adsSmoothing);
  playerCamera->fieldOfView += (target - playerCamera->fieldOfView) * a;
}

}  // namespace aimwell
