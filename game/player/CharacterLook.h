#pragma once
// CharacterLook: turns the player's view. It sits on the view object (the camera
// object) below the player body and keeps two angles in degrees: yaw turns the body
// about the vertical axis, pitch tilts the view object about its own x axis. Each
// frame a moving right-half touch, the "Look" action (pointer or stick) and the
// gyroscope change them; the weapon's recoil is laid on top of the pitch.
//
// Aiming down sights is a toggle: while aiming, the camera's field of view eases to
// `adsFov` and the ADS sensitivities are the current ones.
// Invariant after every public operation: the current sensitivities (mouse, touch,
// stick) equal the ADS ones while aiming and the base ones otherwise.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/render/Render.h"
#include "game/replay/ReplayData.h"

namespace aimwell {

class CharacterLook : public engine::Component {
 public:
  /// Object turned by the yaw; the view object's parent when not set.
  engine::Ref<engine::GameObject> playerBody;
  /// Degrees per pixel of a pointer movement of the "Look" action.
  float mouseSensitivity = 0.1f;
  /// Degrees per second at full stick deflection.
  float stickSensitivity = 120.0f;
  /// Degrees per pixel of a right-half touch drag.
  float touchSensitivity = 0.15f;
  /// When set, upward movement tilts the view down.
  bool invertY = false;
  /// Lowest pitch in degrees (looking up).
  float minPitch = -80.0f;
  /// Highest pitch in degrees (looking down).
  float maxPitch = 80.0f;
  bool enableGyro = false;
  /// Degrees per frame per radian per second of device rotation.
  float gyroSensitivity = 2.0f;
  /// Radians per second; smaller rates, per axis, are ignored.
  float gyroThreshold = 0.1f;
  bool gyroInvertX = false;
  bool gyroInvertY = false;
  /// Camera whose field of view follows the ADS state; found below the own object
  /// when the component is enabled and this is not set.
  engine::Ref<engine::Camera> playerCamera;
  float normalFov = 60.0f;  // degrees
  float adsFov = 40.0f;     // degrees
  /// Speed of the field-of-view easing, per second.
  float adsSmoothing = 10.0f;
  float adsMouseSensitivity = 0.05f;
  float adsTouchSensitivity = 0.08f;
  float adsStickSensitivity = 60.0f;

  // Input action handlers ("Look" and "Ads").
  void OnLook(const engine::InputValue& value);
  /// A press toggles ADS; a release does nothing.
  void OnAds(const engine::InputValue& value);

  /// A replay's recorded aim toggles ("ReplayAds"); ignored unless a replay plays.
  void OnReplayAds(const engine::InputValue& value);

  /// Switches between aiming and not aiming, swapping the current sensitivities
  /// (not while a replay plays: it aims as recorded).
  void ToggleADS();
  /// Call after writing the current sensitivities: they become the base ones.
  void RefreshSensitivity();
  /// Call after writing the ADS sensitivities.
  void UpdateSensitivityForAds();
  /// Recoil rotation (Euler degrees) laid over the pitch; the weapon sets it every frame.
  void SetRecoilOffset(engine::Vec3 offset);

  float Yaw() const { return _yaw; }
  float Pitch() const { return _pitch; }
  bool IsAiming() const { return _isAiming; }
  engine::Vec3 RecoilOffset() const { return _recoilOffset; }
  engine::Vec2 LookInput() const { return _lookInput; }
  float BaseMouseSensitivity() const { return _baseMouseSens; }
  float BaseTouchSensitivity() const { return _baseTouchSens; }
  float BaseStickSensitivity() const { return _baseStickSens; }

  /// The state a session's replay starts from, and putting it back (the view's
  /// rotation included).
  LookStart CaptureReplayStart() const;
  void RestoreReplayStart(const LookStart& start);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// While a replay plays, the recorded view replaces the frame's look input.
  void Update() override;
  void LateUpdate() override;

 private:
  /// The first right-half touch that moved this frame turns the view; returns
  /// whether one did (the action look is skipped then).
  bool ApplyTouchLook();
  void ApplyTouchDelta(engine::Vec2 delta);
  void ApplyActionLook();
  void ApplyGyroLook();
  void UseAdsSensitivities();
  void UseBaseSensitivities();
  void ApplyRotation();
  void SwitchAds();

  float _yaw = 0.0f;    // degrees, accumulated, not wrapped
  float _pitch = 0.0f;  // degrees, within minPitch..maxPitch after each frame
  bool _isAiming = false;
  engine::Vec3 _recoilOffset{0.0f};
  float _baseMouseSens = 0.0f;
  float _baseTouchSens = 0.0f;
  float _baseStickSens = 0.0f;
  engine::Vec2 _lookInput{0.0f};
  bool _lookIsMovement = false;  // the last "Look" value was a pointer or finger movement
  bool _lookIsTouch = false;     // ...of a finger
  /// The device this component enabled; owned by the input system, which outlives
  /// every component.
  engine::Gyroscope* _currentGyro = nullptr;
};

}  // namespace aimwell
