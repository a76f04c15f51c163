#include "game/player/CharacterMovement.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/player/TouchJoystickVisuals.h"
#include "game/replay/SessionReplay.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/ModeRules.h"

namespace aimwell {

using engine::Vec2;
using engine::Vec3;

void CharacterMovement::Awake() {
  if (!playerBody) playerBody = gameObject()->parent();
  engine::GameObject* moverObject = playerBody ? playerBody.get() : gameObject();
  _controller = moverObject->GetComponent<engine::CharacterController>();
  if (!_controller)
    engine::Log::Error("CharacterMovement requires a CharacterController on the player body or on its own object.");
  _lastMoveTime = engine::Time::time();
  if (warningMessageUI) warningMessageUI->SetActive(false);
}

void CharacterMovement::OnEnable() {
  if (!Gamedatamanager::Instance || !CurrentModeRules().playerWalks) {
    SetEnabled(false);
    return;
  }
  if (!_touchTrackingOn) {
    engine::InputSystem::Get().EnableEnhancedTouch();
    _touchTrackingOn = true;
  }
}

void CharacterMovement::OnDisable() {
  // A finger lifted while the component is off (the settings panel is open, say) is
  // never reported to it: let go of the tracked finger now, so that no joystick stays
  // on screen without one. A finger still down when the component comes back is taken
  // afresh, with its joystick under where it was put down.
  if (_activeFingerIndex != -1) {
    _activeFingerIndex = -1;
    if (joystickVisuals) joystickVisuals->DestroyJoystick();
  }
  // Only a request this component made is withdrawn: the count is shared with the look.
  if (!_touchTrackingOn) return;
  engine::InputSystem::Get().DisableEnhancedTouch();
  _touchTrackingOn = false;
}

void CharacterMovement::OnMove(const engine::InputValue& value) { SetMove(value.Get()); }

void CharacterMovement::SetMove(Vec2 value) {
  _actionMoveInput = engine::Vector2::Magnitude(value) < stickDeadzone ? Vec2(0.0f) : value;
}

void CharacterMovement::Update() {
  ReadTouchInput();
  SessionReplay& replay = SessionReplay::Get();
  if (replay.playing()) {
    if (const ReplayFrame* frame = replay.currentFrame()) _moveInput = frame->move;
  }
  replay.RecordMove(_moveInput);
  CheckInactivity();
  ApplyMovement();
}

Vec2 CharacterMovement::StickValue(const engine::ActiveTouch& touch) const {
  const float radius = touchMoveRadius > 1.0f ? touchMoveRadius : 1.0f;
  Vec2 v = engine::Vector2::ClampMagnitude((touch.screenPosition - touch.startScreenPosition) / radius, 1.0f);
  if (engine::Vector2::Magnitude(v) < stickDeadzone) v = Vec2(0.0f);
  return v;
}

void CharacterMovement::ReadTouchInput() {
  const auto& touches = engine::InputSystem::Get().activeTouches();
  const float half = static_cast<float>(engine::Screen::width()) * 0.5f;

  if (touches.empty()) {
    _moveInput = _actionMoveInput;
    return;
  }

  if (_activeFingerIndex == -1) {
    for (const engine::ActiveTouch& touch : touches) {
      if (!touch.inProgress || !(touch.startScreenPosition.x < half)) continue;
      _activeFingerIndex = touch.fingerIndex;
      _moveInput = StickValue(touch);
      if (joystickVisuals) joystickVisuals->SpawnJoystick(touch.startScreenPosition, touch.fingerIndex);
      return;
    }
    _moveInput = _actionMoveInput;
    return;
  }

  for (const engine::ActiveTouch& touch : touches) {
    if (touch.fingerIndex != _activeFingerIndex) continue;
    if (touch.inProgress && touch.startScreenPosition.x < half) {
      // The finger keeps driving wherever it slides; the "Move" action is ignored meanwhile.
      _moveInput = StickValue(touch);
      if (joystickVisuals) joystickVisuals->UpdateJoystickHandle(touch.screenPosition);
      return;
    }
    // Lifted or cancelled in this frame, or a new touch of the same finger begun on the
    // right half: the stick is released.
    _activeFingerIndex = -1;
    if (joystickVisuals) joystickVisuals->DestroyJoystick();
    _moveInput = _actionMoveInput;
    return;
  }
  // The tracked finger is not reported this frame: it stays tracked, the joystick stays.
  _moveInput = _actionMoveInput;
}

void CharacterMovement::CheckInactivity() {
  if (!Gamedatamanager::IsSessionPlaying()) return;

  const float now = engine::Time::time();
  bool moving = engine::Vector2::Magnitude(_moveInput) > stickDeadzone;
  // The mover's speed from its last move (before this frame's): pushing into a wall is standing still.
  if (moving && _controller) moving = engine::Vector3::Magnitude(_controller->velocity()) > movementDetectThreshold;

  if (moving) {
    _lastMoveTime = now;
    if (_isWarningActive) SetWarningShown(false);
    return;
  }

  const float delay = _hasShownInitialWarning ? SUBSEQUENT_WARNING_DELAY : INITIAL_WARNING_DELAY;
  if (!(now - _lastMoveTime > delay)) return;
  if (!_isWarningActive) {
    SetWarningShown(true);
    _hasShownInitialWarning = true;
    _nextPenaltyTime = now + PENALTY_INTERVAL;
  }
  if (now >= _nextPenaltyTime) {
    Gamedatamanager::Instance->AddScore(penaltyAmount);
    _nextPenaltyTime = now + PENALTY_INTERVAL;
  }
}

MovementStart CharacterMovement::CaptureReplayStart() const {
  MovementStart start;
  if (playerBody) start.bodyPosition = playerBody->transform().position();
  start.lastMoveTime = _lastMoveTime;
  start.nextPenaltyTime = _nextPenaltyTime;
  start.warningActive = _isWarningActive;
  start.shownInitialWarning = _hasShownInitialWarning;
  start.verticalVelocity = _verticalVelocity;
  return start;
}

void CharacterMovement::RestoreReplayStart(const MovementStart& start) {
  if (playerBody) playerBody->transform().SetPosition(start.bodyPosition);
  _lastMoveTime = start.lastMoveTime;
  _nextPenaltyTime = start.nextPenaltyTime;
  SetWarningShown(start.warningActive);
  _hasShownInitialWarning = start.shownInitialWarning;
  _verticalVelocity = start.verticalVelocity;
}

void CharacterMovement::SetWarningShown(bool shown) {
  _isWarningActive = shown;
  if (warningMessageUI) warningMessageUI->SetActive(shown);
}

void CharacterMovement::ApplyMovement() {
  if (!_controller || !playerBody) return;
  const float dt = engine::Time::deltaTime();
  if (_controller->isGrounded() && _verticalVelocity < 0.0f) _verticalVelocity = -0.5f;
  _verticalVelocity += gravity * dt;

  const engine::Transform& body = playerBody->transform();
  const Vec3 h = (body.right() * _moveInput.x + body.forward() * _moveInput.y) * moveSpeed;
  _controller->Move(Vec3(h.x, _verticalVelocity, h.z) * dt);
}

}  // namespace aimwell
