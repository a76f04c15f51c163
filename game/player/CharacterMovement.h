#pragma once
// CharacterMovement: walks the player in the Strafing mode, the only mode in which
// the player moves; in every other mode it switches itself off whenever it is
// enabled. Input comes from the "Move" action and from a floating touch stick: a
// finger put down on the left half of the screen drives the movement (drawn by
// TouchJoystickVisuals) until it is lifted or the component is switched off. The
// body's CharacterController moves it, with gravity.
//
// Strafing also punishes standing still: while a session is Playing, a player who has
// not moved for more than INITIAL_WARNING_DELAY seconds sees the warning and from
// then on loses `penaltyAmount` points (PENALTY_AMOUNT unless the scene says otherwise) every PENALTY_INTERVAL until
// moving again; later warnings come after SUBSEQUENT_WARNING_DELAY. Times are game seconds.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "game/replay/ReplayData.h"

namespace engine {
class CharacterController;
}

namespace aimwell {

class TouchJoystickVisuals;

class CharacterMovement : public engine::Component {
 public:
  static constexpr std::int32_t PENALTY_AMOUNT = -50;
  static constexpr float INITIAL_WARNING_DELAY = 5.0f;     // seconds standing before the first warning
  static constexpr float SUBSEQUENT_WARNING_DELAY = 1.0f;  // seconds standing before every later one
  static constexpr float PENALTY_INTERVAL = 1.0f;          // warning to first penalty, and between penalties

  /// Score change of one penalty; the game scene gives it the mode's (ModeRules.h).
  std::int32_t penaltyAmount = PENALTY_AMOUNT;
  float moveSpeed = 4.0f;  // units per second at full input
  float gravity = -9.81f;  // units per second squared
  /// Inputs shorter than this are no input; also the least input that counts as moving.
  float stickDeadzone = 0.1f;
  /// Moved by the mover and giving the walking directions; the parent when not set.
  engine::Ref<engine::GameObject> playerBody;
  /// Finger displacement in pixels that gives full deflection (at least 1 is used).
  float touchMoveRadius = 150.0f;
  engine::Ref<TouchJoystickVisuals> joystickVisuals;
  /// The keep-moving warning, shown while penalties run.
  engine::Ref<engine::GameObject> warningMessageUI;
  /// Least speed of the mover, units per second, that counts as moving.
  float movementDetectThreshold = 0.1f;

  /// Input action "Move": x strafes right, y walks forward.
  void OnMove(const engine::InputValue& value);
  /// The same as OnMove, for on-screen controls.
  void SetMove(engine::Vec2 value);

  engine::Vec2 MoveInput() const { return _moveInput; }
  engine::Vec2 ActionMoveInput() const { return _actionMoveInput; }
  float VerticalVelocity() const { return _verticalVelocity; }
  /// The state a session's replay starts from, and putting it back (the body's
  /// position included).
  MovementStart CaptureReplayStart() const;
  void RestoreReplayStart(const MovementStart& start);
  int ActiveFingerIndex() const { return _activeFingerIndex; }
  bool IsWarningActive() const { return _isWarningActive; }
  bool HasShownInitialWarning() const { return _hasShownInitialWarning; }
  float LastMoveTime() const { return _lastMoveTime; }
  float NextPenaltyTime() const { return _nextPenaltyTime; }
  engine::CharacterController* Controller() const { return _controller.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  /// Stick value of a finger: displacement over the radius, at most 1 long, dead zone applied.
  engine::Vec2 StickValue(const engine::ActiveTouch& touch) const;
  void ReadTouchInput();
  void CheckInactivity();
  void ApplyMovement();
  void SetWarningShown(bool shown);

  float _lastMoveTime = 0.0f;     // game time the player last counted as moving
  float _nextPenaltyTime = 0.0f;  // game time the next penalty is due
  bool _isWarningActive = false;
  bool _hasShownInitialWarning = false;  // stays set for the component's life
  engine::Ref<engine::CharacterController> _controller;
  engine::Vec2 _moveInput{0.0f};        // this frame's input, length at most 1 from touch
  engine::Vec2 _actionMoveInput{0.0f};  // last "Move" value after the dead zone
  float _verticalVelocity = 0.0f;       // units per second, negative is down
  int _activeFingerIndex = -1;          // finger driving the touch stick; -1 for none
  bool _touchTrackingOn = false;        // this component holds a per-finger tracking request
};

}  // namespace aimwell
