#pragma once
// CharacterFire: the player's weapon, on the view object, so that the object's
// position and forward give the line of fire through the centre of the screen.
//
// Outside the Tracking mode it fires shots: a press fires at once, a hold repeats
// every `fireRate` seconds. In the Tracking mode a held fire tests the ray every
// frame (each frame on a bot is a tracking hit) and produces counted ticks with
// recoil, flash and sound at most once per `trackingStatRate`.
// Every frame the recoil eases back to rest and is handed to the CharacterLook.

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/render/Render.h"
#include "engine/ui/Image.h"
#include "game/replay/ReplayData.h"

namespace aimwell {

class CharacterLook;
class BotHealth;

class CharacterFire : public engine::Component {
 public:
  /// Raised after a shot (not a tracking tick) hit a bot and its hit marker showed.
  engine::Event<> OnShotHit;
  /// Raised for every shot the weapon counts (a press, a held shot, a tracking tick),
  /// after its effects, with the bot part it hit (nullptr for a miss).
  engine::Event<BotHealth*> OnShot;

  /// Length of the line of fire, world units.
  static constexpr float RAY_LENGTH = 100.0f;
  /// Start lifetime forced on the muzzle flash, seconds.
  static constexpr float MUZZLE_FLASH_LIFETIME = 0.1f;

  /// Least time in seconds between two shots while fire is held.
  float fireRate = 0.1f;
  /// Receiver of the recoil offset; found when the component starts if not set.
  engine::Ref<CharacterLook> characterLook;
  /// Upward kick of one shot, degrees; its absolute value is used.
  float verticalRecoil = 2.0f;
  /// Bound of the random sideways kick, degrees; the roll kick is bounded by half.
  float horizontalRecoilRange = 0.5f;
  /// How fast the applied recoil follows the target recoil, per second.
  float recoilSnappiness = 10.0f;
  /// How fast the target recoil returns to rest, per second.
  float returnSpeed = 4.0f;
  /// Least time in seconds between two counted ticks of the tracking fire.
  float trackingStatRate = 0.05f;
  /// The hit marker; hidden (its object inactive) except after a hit.
  engine::Ref<engine::Image> crosshairHitImage;
  /// Seconds in which the hit marker fades out.
  float crosshairDecayTime = 0.5f;
  /// Opacity of the hit marker when it is shown, 0..1.
  float crosshairMaxAlpha = 0.5f;
  /// Parent of the weapon objects; its first active child with a "Fire" effect is
  /// the weapon in hand. The own object when not set.
  engine::Ref<engine::GameObject> weaponsParent;
  /// Found on the own object when the component starts.
  engine::Ref<engine::AudioSource> audioSource;
  /// Played once per shot over whatever sounds; without it the source's own clip restarts.
  std::shared_ptr<const engine::AudioClip> gunshotClip;

  /// Input action "Fire": a press holds fire and fires the first shot, a release ends the hold.
  /// While a replay plays, the live controls do nothing: it fires as recorded.
  void OnFire(const engine::InputValue& value);
  /// A replay's recorded presses ("ReplayFire"); ignored unless a replay plays.
  void OnReplayFire(const engine::InputValue& value);
  /// On-screen fire buttons, pointer down and up.
  void OnUIFireDown();
  void OnUIFireUp();
  void SetFireRate(float newFireRate);

  /// Recoil applied to the view, Euler degrees: x pitch (negative is up), y yaw, z roll.
  engine::Vec3 CurrentRecoilRotation() const { return _currentRecoilRotation; }
  /// Recoil the applied recoil moves towards.
  engine::Vec3 TargetRecoilRotation() const { return _targetRecoilRotation; }
  bool IsFireHeldDown() const { return _isFireHeldDown; }
  /// The state a session's replay starts from, and putting it back.
  FireStart CaptureReplayStart() const;
  void RestoreReplayStart(const FireStart& start);
  /// 10 in the Strafing mode, 100 otherwise; 0 until the component starts.
  float DamagePerShot() const { return _damagePerShot; }
  /// Whether held fire is the tracking beam (the mode's rule) rather than shots.
  bool InTrackingMode() const;
  float LastFireTime() const { return _lastFireTime; }
  float LastTrackingStatTime() const { return _lastTrackingStatTime; }
  /// Whether the hit-marker fade is running.
  bool IsCrosshairFading() const { return _crosshairFading; }

  void Start() override;
  void Update() override;

 private:
  void SetTrigger(bool down);
  void FirstShot();
  void Shoot();
  void TrackingFireStep();
  /// Nearest collider on the line of fire, if it carries a BotHealth.
  BotHealth* CastRay() const;
  void KickRecoil();
  void StepRecoil();
  void PlayMuzzleFlash();
  void PlayGunshot();
  void ShowHitMarker();
  engine::Coroutine CrosshairDecayRoutine();

  engine::Vec3 _currentRecoilRotation{0.0f};
  engine::Vec3 _targetRecoilRotation{0.0f};
  float _lastTrackingStatTime = 0.0f;  // game time of the last tracking tick
  engine::CoroutineHandle _crosshairRoutine;
  bool _crosshairFading = false;
  float _lastFireTime = 0.0f;  // game time of the last shot
  bool _isFireHeldDown = false;
  float _damagePerShot = 0.0f;
};

}  // namespace aimwell
