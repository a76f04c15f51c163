#pragma once
// AutoPlayer: a simulated player that plays a session only through the real input
// actions, as a person at a mouse would. Each frame it looks at the scene (the bots'
// parts and the view's direction), picks a target, waits a reaction time after a new
// target, turns toward it with pointer movements of whole pixels on "Look" (limited
// turn speed, aim noise), and presses "Fire" as the mode asks: single presses when
// the crosshair is on the target, or a hold while it stays on the bot in the
// Tracking and Strafing modes. In Strafing it also walks left and right ("Move").
//
// All its randomness comes from its own session stream (GameplayStream::SimulatedPlayer),
// so a seeded run repeats exactly and a replay, which does not run it, draws the same.
// It sits on its own object in the game scene; its Update runs after the look's, so
// it sees the view as this frame left it (what it sends is applied next frame).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace aimwell {

class BotHealth;
class CharacterLook;
class SpawnManager;

class AutoPlayer : public engine::Component {
 public:
  /// 0 (a beginner) to 1 (a very good player).
  float skill = 0.8f;
  /// The view object (camera) whose forward is the line of fire.
  engine::Ref<engine::GameObject> view;
  /// Its sensitivity turns wanted degrees into pixels.
  engine::Ref<CharacterLook> look;
  /// Where the player sees the bots (the ones it placed that have not died).
  engine::Ref<SpawnManager> spawnManager;

  // Derived from skill when the component starts (public so tests can pin them).
  float reactionSeconds = 0.0f;  // mean delay after a new target
  float maxTurnDegreesPerSecond = 0.0f;
  float aimGainPerSecond = 0.0f;  // how fast the remaining error is closed
  float aimNoiseDegrees = 0.0f;   // radius of the aim-point error
  /// Fire when the error is below this fraction of the aimed part's angular radius.
  float fireTolerance = 0.0f;
  float minClickInterval = 0.0f;  // seconds between two presses

  /// Whether "Fire" is currently held by this player.
  bool isFireHeld() const { return _fireHeld; }
  /// Current target's root object, or nullptr.
  engine::GameObject* target() const { return _target.get(); }
  int presses() const { return _presses; }
  /// This player's way with the current mode: whether it aims at heads (at its skill)
  /// and whether it holds fire rather than clicking.
  bool WantsHead() const;
  bool HoldsFire() const;

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct AimPoint {
    bool valid = false;
    engine::Vec3 position{0.0f};
    float radius = 0.0f;  // metres; rough half size of the part aimed at
  };

  void ChooseTarget(engine::Vec3 eye, engine::Vec3 forward);
  AimPoint AimPointOf(engine::GameObject* root) const;
  void SetFire(bool held);
  void SendLook(float yawDegrees, float pitchDegrees);
  void DriveMovement(float dt);
  void Idle();
  void RedrawNoise();

  engine::Ref<engine::GameObject> _target;
  float _reactionLeft = 0.0f;  // seconds until the player starts moving to the target
  engine::Vec2 _noise{0.0f};   // degrees of yaw and pitch added to the aim
  float _noiseTimer = 0.0f;
  engine::Vec2 _lastDesired{0.0f};  // yaw, pitch of the target last frame, degrees
  bool _hasLastDesired = false;
  engine::Vec2 _lastLookSent{0.0f};
  engine::Vec2 _pixelCarry{0.0f};  // hand motion not yet reported as a whole count
  bool _fireHeld = false;
  bool _releaseNextFrame = false;
  float _sinceClick = 1e9f;
  int _presses = 0;
  float _moveDirection = 1.0f;
  float _moveTimer = 0.0f;
  bool _moving = false;
};

}  // namespace aimwell
