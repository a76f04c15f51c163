#include "game/player/CharacterFire.h"

#include <cassert>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/player/CharacterLook.h"
#include "game/replay/SessionReplay.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/GameplayRandom.h"
#include "game/session/ModeRules.h"
#include "game/targets/BotHealth.h"

namespace aimwell {
namespace {
// The session stream this file draws from.
engine::RandomStream& Draws() { return GameplayRandom::Stream(GameplayStream::Recoil); }
}  // namespace

using engine::Vec3;

namespace {

// The session manager outlives every scene; the weapon cannot work without it.
Gamedatamanager* Manager() {
  Gamedatamanager* manager = Gamedatamanager::Instance.get();
  assert(manager && "CharacterFire needs a Gamedatamanager instance (the start-up scene holds it)");
  return manager;
}

// First particle system, depth first in sibling order with hidden objects included,
// whose object is tagged "Fire". Walks the hierarchy directly so that a shot does not
// allocate.
engine::ParticleSystem* FindFireEffect(engine::GameObject* object) {
  if (object->CompareTag(FIRE_TAG)) {
    if (auto* effect = object->GetComponent<engine::ParticleSystem>()) return effect;
  }
  for (engine::Transform* child : object->transform().children()) {
    if (auto* effect = FindFireEffect(child->gameObject())) return effect;
  }
  return nullptr;
}

// Every particle system on `object` and below it, hidden ones included, in hierarchy
// order: what the effects' own withChildren variants reach, without collecting them
// into a list on every shot.
template <typename Fn>
void ForEachEffect(engine::GameObject* object, const Fn& fn) {
  for (const auto& component : object->components()) {
    if (auto* effect = dynamic_cast<engine::ParticleSystem*>(component.get())) fn(*effect);
  }
  for (engine::Transform* child : object->transform().children()) ForEachEffect(child->gameObject(), fn);
}

}  // namespace

void CharacterFire::Start() {
  if (!characterLook) {
    characterLook = GetComponent<CharacterLook>();
    if (!characterLook) {
      if (engine::Camera* mainCamera = engine::Camera::main())
        characterLook = mainCamera->GetComponent<CharacterLook>();
    }
  }
  _damagePerShot = CurrentModeRules().damagePerShot;
  audioSource = GetComponent<engine::AudioSource>();
}

void CharacterFire::OnFire(const engine::InputValue& value) {
  if (SessionReplay::Get().playing()) return;  // a replay fires as recorded
  SetTrigger(value.isPressed);
}

void CharacterFire::OnReplayFire(const engine::InputValue& value) {
  if (SessionReplay::Get().playing()) SetTrigger(value.isPressed);
}

void CharacterFire::OnUIFireDown() {
  if (!SessionReplay::Get().playing()) SetTrigger(true);
}

void CharacterFire::OnUIFireUp() {
  if (!SessionReplay::Get().playing()) SetTrigger(false);
}

void CharacterFire::SetTrigger(bool down) {
  SessionReplay::Get().RecordEvent(down ? ReplayEventKind::FireDown : ReplayEventKind::FireUp);
  _isFireHeldDown = down;
  if (down) FirstShot();
}

FireStart CharacterFire::CaptureReplayStart() const {
  return {_currentRecoilRotation, _targetRecoilRotation, _isFireHeldDown, _lastFireTime, _lastTrackingStatTime};
}

void CharacterFire::RestoreReplayStart(const FireStart& start) {
  _currentRecoilRotation = start.currentRecoil;
  _targetRecoilRotation = start.targetRecoil;
  _isFireHeldDown = start.fireHeld;
  _lastFireTime = start.lastFireTime;
  _lastTrackingStatTime = start.lastTrackingStatTime;
}

void CharacterFire::SetFireRate(float newFireRate) { fireRate = newFireRate; }

bool CharacterFire::InTrackingMode() const { return CurrentModeRules().fire == ModeFire::TrackingBeam; }

void CharacterFire::FirstShot() {
  if (InTrackingMode()) {
    // Resetting the tick clock makes the press itself a counted tick.
    _lastTrackingStatTime = 0.0f;
    TrackingFireStep();
  } else {
    // A press fires however soon after the last shot; fireRate only spaces a hold.
    Shoot();
    _lastFireTime = engine::Time::time();
  }
}

void CharacterFire::Update() {
  if (_isFireHeldDown) {
    if (InTrackingMode()) {
      TrackingFireStep();
    } else if (engine::Time::time() - _lastFireTime >= fireRate) {
      Shoot();
      _lastFireTime = engine::Time::time();
    }
  }
  StepRecoil();
}

void CharacterFire::Shoot() {
  if (!enabled()) return;
  KickRecoil();
  Gamedatamanager* manager = Manager();
  if (manager) manager->RegisterShot();
  PlayMuzzleFlash();
  PlayGunshot();
  BotHealth* bot = CastRay();
  if (!bot) {
    OnShot.Raise(nullptr);
    return;
  }
  bot->TakeDamage(_damagePerShot);
  if (manager) manager->RegisterHit();
  ShowHitMarker();
  OnShotHit.Raise();
  OnShot.Raise(bot);
}

// Deliberately ignores the enabled flag: a press after the results are shown still
// runs one step, which the session manager no longer counts.
void CharacterFire::TrackingFireStep() {
  BotHealth* bot = CastRay();
  const bool onBot = bot != nullptr;
  if (bot) {
    bot->TakeTrackingHit();
    bot->TakeDamage(0.0f);
  }
  const float now = engine::Time::time();
  if (now - _lastTrackingStatTime < trackingStatRate) return;
  _lastTrackingStatTime = now;
  Gamedatamanager* manager = Manager();
  if (manager) manager->RegisterShot();
  KickRecoil();
  PlayMuzzleFlash();
  PlayGunshot();
  if (onBot) {
    if (manager) manager->RegisterHit();
    ShowHitMarker();
  }
  OnShot.Raise(bot);
}

BotHealth* CharacterFire::CastRay() const {
  const engine::Transform& t = transform();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(t.position(), t.forward(), hit, RAY_LENGTH)) return nullptr;
  engine::GameObject* hitObject = hit.gameObject();
  return hitObject ? hitObject->GetComponent<BotHealth>() : nullptr;
}

void CharacterFire::KickRecoil() {
  const float h = horizontalRecoilRange;
  _targetRecoilRotation.x -= std::fabs(verticalRecoil);
  // The sideways draw comes first, the roll second: a seeded run depends on the order.
  const float yaw = Draws().Range(-h, h);
  const float roll = Draws().Range(-h / 2.0f, h / 2.0f);
  _targetRecoilRotation.y += yaw;
  _targetRecoilRotation.z += roll;
}

void CharacterFire::StepRecoil() {
  const float dt = engine::Time::deltaTime();
  const float back = engine::Mathf::Clamp01(returnSpeed * dt);
  _targetRecoilRotation += (Vec3(0.0f) - _targetRecoilRotation) * back;
  _currentRecoilRotation = engine::Vector3::Slerp(_currentRecoilRotation, _targetRecoilRotation, recoilSnappiness * dt);
  if (characterLook) characterLook->SetRecoilOffset(_currentRecoilRotation);
}

void CharacterFire::PlayMuzzleFlash() {
  engine::GameObject* parent = weaponsParent ? weaponsParent.get() : gameObject();
  for (engine::Transform* childTransform : parent->transform().children()) {
    engine::GameObject* child = childTransform->gameObject();
    if (!child->activeInHierarchy()) continue;
    engine::ParticleSystem* effect = FindFireEffect(child);
    if (!effect) continue;
    ForEachEffect(effect->gameObject(), [](engine::ParticleSystem& e) {
      e.Stop(false, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    });
    effect->startLifetime = MUZZLE_FLASH_LIFETIME;
    ForEachEffect(effect->gameObject(), [](engine::ParticleSystem& e) { e.Play(false); });
    return;
  }
}

void CharacterFire::PlayGunshot() {
  engine::AudioSource* source = audioSource.get();
  if (!source) return;
  if (gunshotClip)
    source->PlayOneShot(gunshotClip);
  else
    source->Play();
}

void CharacterFire::ShowHitMarker() {
  engine::Image* marker = crosshairHitImage.get();
  if (!marker) return;
  if (_crosshairFading) {
    StopCoroutine(_crosshairRoutine);
    _crosshairRoutine = {};
    _crosshairFading = false;
    marker->gameObject()->SetActive(false);
    marker->color.a = crosshairMaxAlpha;
  }
  marker->gameObject()->SetActive(true);
  marker->color.a = crosshairMaxAlpha;
  _crosshairFading = true;
  const engine::CoroutineHandle handle = StartCoroutine(CrosshairDecayRoutine());
  // With no decay time the routine ends in its first step, before the handle exists.
  if (_crosshairFading) _crosshairRoutine = handle;
}

engine::Coroutine CharacterFire::CrosshairDecayRoutine() {
  float t = 0.0f;
  const engine::Color base = crosshairHitImage ? crosshairHitImage->color : engine::Color::White();
  const float startAlpha = crosshairMaxAlpha;
  for (;;) {
    engine::Image* marker = crosshairHitImage.get();
    if (!marker) break;  // the marker went away mid-fade
    if (t >= crosshairDecayTime) {
      marker->gameObject()->SetActive(false);
      marker->color = engine::Color(base.r, base.g, base.b, startAlpha);
      break;
    }
    t += engine::Time::deltaTime();
    const float fraction = engine::Mathf::Clamp01(t / crosshairDecayTime);
    marker->color = engine::Color(base.r, base.g, base.b, startAlpha * (1.0f - fraction));
    co_await engine::NextFrame{};
  }
  _crosshairRoutine = {};
  _crosshairFading = false;
}

}  // namespace aimwell
