#pragma once
// A small game scene for the player's components: a session manager, a player body
// with its view object (look, weapon, sound, input bindings, a camera), a weapons
// parent with a pistol and a rifle that each carry a "Fire" muzzle flash, a hit
// marker, and one bot part straight ahead on the "Enemy" layer.

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tags.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Image.h"
#include "game/player/CharacterFire.h"
#include "game/player/CharacterLook.h"
#include "game/session/Gamedatamanager.h"
#include "game/targets/BotHealth.h"
#include "support/EngineFixture.h"

namespace playertest {

using Mode = aimwell::Gamedatamanager::TrainingMode;

inline constexpr int ENEMY_LAYER = 6;
inline constexpr float EYE_HEIGHT = 1.6f;

struct RigOptions {
  Mode mode = Mode::Flicking;
  bool startSession = true;  // Playing; otherwise the manager stays in Menu
  engine::Vec3 bodyEuler{0.0f};
  engine::Vec3 viewLocalEuler{0.0f};
  float botDistance = 10.0f;
  bool withWeaponsParent = true;
};

class PlayerTest : public testsupport::EngineTest {
 protected:
  PlayerTest() {
    engine::Layers::Define(ENEMY_LAYER, "Enemy");
    engine::Tags::Define("Fire");
  }

  void Build(const RigOptions& o = {}) {
    {
      engine::BuildScope scope;
      sessionObject = engine::GameObject::Create("Session");
      session = sessionObject->AddComponent<aimwell::Gamedatamanager>();
      session->gameSceneName = "Game";
      session->currentMode = o.mode;

      body = engine::GameObject::Create("Player");
      body->transform().SetRotation(engine::Rotation::Euler(o.bodyEuler));
      view = engine::GameObject::Create("View", body);
      view->SetTag("MainCamera");
      view->transform().SetLocalPosition({0.0f, EYE_HEIGHT, 0.0f});
      view->transform().SetLocalRotation(engine::Rotation::Euler(o.viewLocalEuler));
      camera = view->AddComponent<engine::Camera>();
      look = view->AddComponent<aimwell::CharacterLook>();
      fire = view->AddComponent<aimwell::CharacterFire>();
      audio = view->AddComponent<engine::AudioSource>();
      fire->gunshotClip = std::make_shared<engine::AudioClip>();
      // As the spawn manager sets it: the pistol fires once per press, the rifle (Tracking
      // and Strafing) repeats.
      const bool rifleMode = o.mode == Mode::Tracking || o.mode == Mode::Strafing;
      fire->fireRate = rifleMode ? 0.05f : 50.0f;
      input = view->AddComponent<engine::PlayerInput>();
      input->Bind("Fire", fire, &aimwell::CharacterFire::OnFire);
      input->Bind("Look", look, &aimwell::CharacterLook::OnLook);
      input->Bind("Ads", look, &aimwell::CharacterLook::OnAds);

      weapons = engine::GameObject::Create("Weapons", view);
      pistol = engine::GameObject::Create("Pistol", weapons);
      pistolFlash = AddFlash(pistol);
      rifle = engine::GameObject::Create("Rifle", weapons);
      rifleFlash = AddFlash(rifle);
      rifle->SetActive(false);
      if (o.withWeaponsParent) fire->weaponsParent = weapons;

      engine::GameObject* markerObject = engine::GameObject::Create("HitMarker");
      marker = markerObject->AddComponent<engine::Image>();
      marker->color = engine::Color(1.0f, 0.2f, 0.2f, 1.0f);
      markerObject->SetActive(false);
      fire->crosshairHitImage = marker;

      botRoot = engine::GameObject::Create("Bot");
      botRoot->transform().SetPosition({0.0f, EYE_HEIGHT, o.botDistance});
      botPart = engine::GameObject::Create("Torso", botRoot);
      botPart->SetLayer(ENEMY_LAYER);
      botPart->AddComponent<engine::BoxCollider>();
      bot = botPart->AddComponent<aimwell::BotHealth>();
    }
    // Start runs for the new components (the manager's puts it in Menu), then the
    // session begins as the start button would begin it. The game clock passes the
    // first tracking interval, as it has long done by the time a player gets here.
    host.Step(1);
    if (o.startSession) session->StartSession();
    host.Step(5);
  }

  static engine::ParticleSystem* AddFlash(engine::GameObject* weapon) {
    engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", weapon);
    muzzle->SetTag("Fire");
    return muzzle->AddComponent<engine::ParticleSystem>();
  }

  void Press() { engine::InputSystem::Get().SetButton("Fire", true); }
  void Release() { engine::InputSystem::Get().SetButton("Fire", false); }
  int Shots() const { return session->TotalShots(); }
  int Hits() const { return session->TotalHits(); }
  int Gunshots() const { return audio->oneShotCount(); }
  bool MarkerShown() const { return marker->gameObject()->activeSelf(); }

  engine::GameObject* sessionObject = nullptr;
  aimwell::Gamedatamanager* session = nullptr;
  engine::GameObject* body = nullptr;
  engine::GameObject* view = nullptr;
  engine::Camera* camera = nullptr;
  aimwell::CharacterLook* look = nullptr;
  aimwell::CharacterFire* fire = nullptr;
  engine::AudioSource* audio = nullptr;
  engine::PlayerInput* input = nullptr;
  engine::GameObject* weapons = nullptr;
  engine::GameObject* pistol = nullptr;
  engine::GameObject* rifle = nullptr;
  engine::ParticleSystem* pistolFlash = nullptr;
  engine::ParticleSystem* rifleFlash = nullptr;
  engine::Image* marker = nullptr;
  engine::GameObject* botRoot = nullptr;
  engine::GameObject* botPart = nullptr;
  aimwell::BotHealth* bot = nullptr;
};

}  // namespace playertest
