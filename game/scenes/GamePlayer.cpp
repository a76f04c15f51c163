// The player of the "Game" scene: body, view, look, weapon, input bindings and the
// two weapon models held at the bottom right of the view.

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/analysis/SessionMeasurer.h"
#include "game/audio/FeedbackSounds.h"
#include "game/audio/Gunshot.h"
#include "game/player/ActionBindings.h"
#include "game/player/CharacterFire.h"
#include "game/player/CharacterLook.h"
#include "game/player/HitSounds.h"
#include "game/player/ViewModelPlacement.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/PrimitiveObject.h"
#include "game/scenes/Scenes.h"
#include "game/session/ModeRules.h"

namespace aimwell::gamescene {

namespace {

constexpr float BODY_HEIGHT = 1.8f;  // capsule, metres
constexpr float BODY_RADIUS = 0.35f;

constexpr engine::Color GUN_METAL{0.16f, 0.17f, 0.19f, 1.0f};
constexpr engine::Color GUN_GRIP{0.30f, 0.22f, 0.15f, 1.0f};

// Weapon models have no collider: the line of fire starts inside them.
void ModelBox(const char* name, engine::GameObject* parent, engine::Vec3 centre, engine::Vec3 size,
              engine::Color color) {
  PrimitiveObject(name, parent, engine::PrimitiveType::Cube, centre, size, color);
}

void MuzzleFlash(engine::GameObject* weapon, engine::Vec3 tip) {
  auto* g = engine::GameObject::Create("MuzzleFlash", weapon);
  g->SetTag(FIRE_TAG);
  g->transform().SetLocalPosition(tip);
  auto* ps = g->AddComponent<engine::ParticleSystem>();
  ps->duration = 0.05f;
  ps->startLifetime = 0.1f;
  ps->startSpeed = 3.0f;
  ps->startSize = 0.04f;
  ps->burstCount = 10;
  ps->maxParticles = 32;
  ps->spreadAngle = 20.0f;
  ps->simulationSpace = engine::ParticleSimulationSpace::Local;  // the flash stays at the barrel
}

engine::GameObject* BuildPistol(engine::GameObject* parent) {
  auto* pistol = engine::GameObject::Create("Pistol", parent);
  ModelBox("Slide", pistol, {0.0f, 0.0f, 0.05f}, {0.04f, 0.05f, 0.2f}, GUN_METAL);
  ModelBox("Grip", pistol, {0.0f, -0.07f, -0.02f}, {0.035f, 0.1f, 0.05f}, GUN_GRIP);
  MuzzleFlash(pistol, {0.0f, 0.0f, 0.16f});
  return pistol;
}

engine::GameObject* BuildRifle(engine::GameObject* parent) {
  auto* rifle = engine::GameObject::Create("Rifle", parent);
  ModelBox("Body", rifle, {0.0f, 0.0f, 0.0f}, {0.05f, 0.08f, 0.4f}, GUN_METAL);
  ModelBox("Barrel", rifle, {0.0f, 0.01f, 0.3f}, {0.025f, 0.025f, 0.25f}, GUN_METAL);
  ModelBox("Magazine", rifle, {0.0f, -0.08f, 0.06f}, {0.035f, 0.12f, 0.06f}, GUN_GRIP);
  ModelBox("Stock", rifle, {0.0f, -0.02f, -0.26f}, {0.045f, 0.09f, 0.14f}, GUN_GRIP);
  MuzzleFlash(rifle, {0.0f, 0.01f, 0.44f});
  return rifle;
}

/// The gunshot of the weapon the mode puts in hand (the rifle in Tracking and
/// Strafing). Synthesized once per process: the samples never change.
std::shared_ptr<const engine::AudioClip> GunshotForCurrentMode() {
  static const auto pistol = SynthesizeGunshot(GunshotKind::Pistol);
  static const auto rifle = SynthesizeGunshot(GunshotKind::Rifle);
  return CurrentModeRules().gunshot == GunshotKind::Rifle ? rifle : pistol;
}

}  // namespace

GameSceneRefs BuildPlayer() {
  GameSceneRefs refs;

  auto* body = engine::GameObject::Create("Player");
  body->SetTag("Player");
  body->transform().SetPosition(PLAYER_START + engine::Vec3{0.0f, BODY_HEIGHT * 0.5f, 0.0f});
  auto* controller = body->AddComponent<engine::CharacterController>();
  controller->height = BODY_HEIGHT;
  controller->radius = BODY_RADIUS;

  auto* view = engine::GameObject::Create("PlayerCamera", body);
  view->SetTag("MainCamera");
  view->transform().SetLocalPosition({0.0f, EYE_HEIGHT - BODY_HEIGHT * 0.5f, 0.0f});
  auto* camera = view->AddComponent<engine::Camera>();
  camera->fieldOfView = 60.0f;

  auto* look = view->AddComponent<CharacterLook>();
  look->playerBody = body;
  look->playerCamera = camera;

  auto* weapons = engine::GameObject::Create("Weapons", view);
  weapons->transform().SetLocalPosition({0.22f, -0.2f, 0.42f});
  // Placed by the window's aspect and the view's field of view every frame; centred when aiming.
  auto* placement = weapons->AddComponent<ViewModelPlacement>();
  placement->viewCamera = camera;
  placement->look = look;
  auto* pistol = BuildPistol(weapons);
  auto* rifle = BuildRifle(weapons);

  auto* audio = view->AddComponent<engine::AudioSource>();
  audio->volume = 0.6f;

  auto* fire = view->AddComponent<CharacterFire>();
  fire->characterLook = look;
  fire->weaponsParent = weapons;
  fire->audioSource = audio;
  fire->gunshotClip = GunshotForCurrentMode();

  auto* sounds = view->AddComponent<HitSounds>();
  static const auto hitClip = SynthesizeHitSound();
  static const auto killClip = SynthesizeKillSound();
  sounds->fire = fire;
  sounds->audioSource = audio;
  sounds->hitClip = hitClip;
  sounds->killClip = killClip;

  // After the look and the weapon, so it sees the view each frame leaves.
  view->AddComponent<SessionMeasurer>()->fire = fire;

  // The desktop's controls; a device without them (touch) feeds what it has.
  UseBindings(DesktopBindings());
  auto* input = view->AddComponent<engine::PlayerInput>();
  input->Bind(FIRE_ACTION, fire, &CharacterFire::OnFire);
  input->Bind(LOOK_ACTION, look, &CharacterLook::OnLook);
  input->Bind(ADS_ACTION, look, &CharacterLook::OnAds);

  refs.player = body;
  refs.view = view;
  refs.camera = camera;
  refs.look = look;
  refs.fire = fire;
  refs.input = input;
  refs.weaponsParent = weapons;
  refs.pistol = pistol;
  refs.rifle = rifle;
  return refs;
}

}  // namespace aimwell::gamescene
