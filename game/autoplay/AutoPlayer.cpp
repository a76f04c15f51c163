#include "game/autoplay/AutoPlayer.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Trig.h"
#include "game/player/ActionBindings.h"
#include "game/player/CharacterLook.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/GameplayRandom.h"
#include "game/session/ModeRules.h"
#include "game/targets/BotDeathMarker.h"
#include "game/targets/BotHealth.h"
#include "game/targets/SpawnManager.h"

namespace aimwell {
namespace {
// The session stream this file draws from.
engine::RandomStream& Draws() { return GameplayRandom::Stream(GameplayStream::SimulatedPlayer); }
}  // namespace

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float HEAD_RADIUS = 0.12f;  // metres, a little inside the head's sphere
constexpr float BODY_RADIUS = 0.22f;  // metres, a little inside the torso's half width
/// Body aim point: this fraction of the way from the feet to the head (the chest).
constexpr float CHEST_FRACTION = 0.7f;
/// A head-hunting player needs this much skill in the modes where the body also counts.
constexpr float HEAD_AIM_SKILL = 0.6f;
/// Pixels of hand motion that may wait for the next count (bounds the overshoot).
constexpr float MAX_PIXEL_CARRY = 2.0f;

float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a - 180.0f;
}

/// Yaw (positive right) and pitch (positive down) of a direction, degrees.
Vec2 YawPitch(Vec3 dir) {
  const float yaw = engine::Mathf::Atan2(dir.x, dir.z) * engine::Mathf::Rad2Deg;
  const float pitch = -engine::Mathf::Asin(engine::Mathf::Clamp(dir.y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
  return {yaw, pitch};
}

bool IsAlive(engine::GameObject* root) { return root && !root->HasComponent<BotDeathMarker>(); }

}  // namespace

void AutoPlayer::Start() {
  const float s = engine::Mathf::Clamp01(skill);
  if (reactionSeconds <= 0.0f) reactionSeconds = engine::Mathf::Lerp(0.35f, 0.15f, s);
  if (maxTurnDegreesPerSecond <= 0.0f) maxTurnDegreesPerSecond = engine::Mathf::Lerp(300.0f, 1200.0f, s);
  if (aimGainPerSecond <= 0.0f) aimGainPerSecond = engine::Mathf::Lerp(6.0f, 18.0f, s);
  if (aimNoiseDegrees <= 0.0f) aimNoiseDegrees = engine::Mathf::Lerp(2.0f, 0.2f, s);
  if (fireTolerance <= 0.0f) fireTolerance = engine::Mathf::Lerp(1.5f, 0.7f, s);
  if (minClickInterval <= 0.0f) minClickInterval = engine::Mathf::Lerp(0.3f, 0.12f, s);
}

void AutoPlayer::OnDisable() { Idle(); }

bool AutoPlayer::WantsHead() const {
  switch (CurrentModeRules().autoAim) {
    case ModeAim::Head:
      return true;
    case ModeAim::HeadWhenSkilled:
      return skill >= HEAD_AIM_SKILL;
    case ModeAim::Body:
      break;
  }
  return false;
}

bool AutoPlayer::HoldsFire() const { return CurrentModeRules().autoHoldsFire; }

void AutoPlayer::SetFire(bool held) {
  if (held == _fireHeld) return;
  _fireHeld = held;
  engine::InputSystem::Get().SetButton(FIRE_ACTION, held);
}

void AutoPlayer::SendLook(float yawDegrees, float pitchDegrees) {
  Vec2 pixels{0.0f};
  if (look && (yawDegrees != 0.0f || pitchDegrees != 0.0f)) {
    const float sens = look->mouseSensitivity > 0.0f ? look->mouseSensitivity : 0.1f;
    const float y = (look->invertY ? pitchDegrees : -pitchDegrees) / sens;
    // A mouse reports whole pixels; the hand's motion below one count waits in the
    // carry.
    const Vec2 total = _pixelCarry + Vec2{yawDegrees / sens, y};
    pixels = {std::round(total.x), std::round(total.y)};
    _pixelCarry = engine::Vector2::ClampMagnitude(total - pixels, MAX_PIXEL_CARRY);
  } else {
    _pixelCarry = Vec2{0.0f};
  }
  // The look keeps applying the last value until a new one arrives.
  if (pixels == _lastLookSent) return;
  _lastLookSent = pixels;
  engine::InputSystem::Get().SetValue(LOOK_ACTION, pixels, engine::ValueSource::Pointer);
}

void AutoPlayer::Idle() {
  SetFire(false);
  _releaseNextFrame = false;
  SendLook(0.0f, 0.0f);
  if (_moving) {
    engine::InputSystem::Get().SetValue(MOVE_ACTION, Vec2{0.0f}, engine::ValueSource::Stick);
    _moving = false;
  }
}

void AutoPlayer::RedrawNoise() {
  _noise = Draws().InsideUnitCircle() * aimNoiseDegrees;
  _noiseTimer = Draws().Range(0.25f, 0.6f);
}

void AutoPlayer::DriveMovement(float dt) {
  if (!CurrentModeRules().playerWalks) return;
  _moveTimer -= dt;
  if (_moving && _moveTimer > 0.0f) return;
  _moveDirection = -_moveDirection;
  _moveTimer = Draws().Range(0.35f, 0.9f);
  _moving = true;
  engine::InputSystem::Get().SetValue(MOVE_ACTION, Vec2{_moveDirection, 0.0f}, engine::ValueSource::Stick);
}

AutoPlayer::AimPoint AutoPlayer::AimPointOf(engine::GameObject* root) const {
  AimPoint aim;
  if (!root) return aim;
  const Vec3 feet = root->transform().position();
  bool haveHead = false;
  Vec3 head{0.0f};
  Vec3 bodySum{0.0f};
  int bodyParts = 0;
  for (engine::Transform* child : root->transform().children()) {
    BotHealth* part = child->gameObject()->GetComponent<BotHealth>();
    if (!part) continue;
    if (part->isHead) {
      haveHead = true;
      head = child->position();
    } else {
      bodySum += child->position();
      ++bodyParts;
    }
  }
  if (haveHead && WantsHead()) {
    aim = {true, head, HEAD_RADIUS};
  } else if (haveHead) {
    aim = {true, feet + (head - feet) * CHEST_FRACTION, BODY_RADIUS};
  } else if (bodyParts > 0) {
    aim = {true, bodySum / static_cast<float>(bodyParts), BODY_RADIUS};
  }
  return aim;
}

void AutoPlayer::ChooseTarget(Vec3 eye, Vec3 forward) {
  _target.Reset();
  if (!spawnManager) return;
  float best = std::numeric_limits<float>::max();
  for (const engine::Ref<engine::GameObject>& bot : spawnManager->activeBots()) {
    engine::GameObject* root = bot.get();
    if (!IsAlive(root)) continue;
    const AimPoint aim = AimPointOf(root);
    if (!aim.valid) continue;
    // Nearest to the crosshair: the one a person would go for first.
    const float angle = engine::Vector3::Angle(forward, aim.position - eye);
    if (angle < best) {
      best = angle;
      _target = root;
    }
  }
  if (_target) {
    _reactionLeft = reactionSeconds * Draws().Range(0.85f, 1.15f);
    _hasLastDesired = false;
    RedrawNoise();
  }
}

void AutoPlayer::Update() {
  if (!Gamedatamanager::IsSessionPlaying() || !view || !look || !look->isActiveAndEnabled()) {
    Idle();
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (_releaseNextFrame) {
    SetFire(false);
    _releaseNextFrame = false;
  }
  _sinceClick += dt;
  DriveMovement(dt);

  const engine::Transform& eyeTransform = view->transform();
  const Vec3 eye = eyeTransform.position();
  const Vec3 forward = eyeTransform.forward();
  if (!IsAlive(_target.get())) ChooseTarget(eye, forward);
  const AimPoint aim = AimPointOf(_target.get());
  if (!aim.valid) {
    SetFire(false);
    SendLook(0.0f, 0.0f);
    return;
  }

  const Vec3 toAim = aim.position - eye;
  const Vec2 desired = YawPitch(engine::Vector3::Normalized(toAim));
  const Vec2 current = YawPitch(forward);
  Vec2 lead{0.0f};
  if (_hasLastDesired) lead = Vec2{WrapDegrees(desired.x - _lastDesired.x), desired.y - _lastDesired.y} * skill;
  _lastDesired = desired;
  _hasLastDesired = true;

  if (_reactionLeft > 0.0f) {
    _reactionLeft -= dt;
    SetFire(false);
    SendLook(0.0f, 0.0f);
    return;
  }

  _noiseTimer -= dt;
  if (_noiseTimer <= 0.0f) RedrawNoise();

  const Vec2 error{WrapDegrees(desired.x + _noise.x - current.x), desired.y + _noise.y - current.y};
  // The share of the error closed per frame follows the frame time, so the player is
  // equally quick at 60 and at 240 frames per second.
  Vec2 step = error * (1.0f - std::exp(-aimGainPerSecond * dt)) + lead;
  step = engine::Vector2::ClampMagnitude(step, maxTurnDegreesPerSecond * dt);
  SendLook(step.x, step.y);

  // The decision is about where the crosshair is now: a press reaches the weapon
  // before the movement sent above.
  const float distance = engine::Vector3::Magnitude(toAim);
  const float angularRadius = engine::Mathf::Atan2(aim.radius, distance) * engine::Mathf::Rad2Deg;
  const bool onTarget = engine::Vector2::Magnitude(error) < angularRadius * fireTolerance;
  if (HoldsFire()) {
    SetFire(onTarget);
  } else if (onTarget && !_fireHeld && _sinceClick >= minClickInterval) {
    SetFire(true);
    _releaseNextFrame = true;
    _sinceClick = 0.0f;
    ++_presses;
    RedrawNoise();
  }
}

}  // namespace aimwell
