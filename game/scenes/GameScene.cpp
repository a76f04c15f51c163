#include "game/scenes/GameScene.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/GameSettingsPanel.h"

#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "game/player/CharacterFire.h"
#include "game/player/CharacterLook.h"
#include "game/scenes/Scenes.h"
#include "game/targets/SpawnManager.h"

namespace aimwell {

void BuildGameScene() {
  gamescene::BuildArena();
  gamescene::BuildWaypoints();
  GameSceneRefs refs = gamescene::BuildPlayer();
  std::vector<engine::Ref<engine::GameObject>> spawnPoints =
      gamescene::BuildSpawnPoints(gamescene::PLAYER_START + engine::Vec3{0.0f, gamescene::EYE_HEIGHT, 0.0f});

  auto* startButton = engine::GameObject::Create("StartButton");
  auto* managerObject = engine::GameObject::Create("SpawnManager");
  auto* spawner = managerObject->AddComponent<SpawnManager>();
  spawner->botTemplate = gamescene::BuildBot;
  spawner->StartButton = startButton;
  spawner->spawnPoints = std::move(spawnPoints);
  spawner->Pistol = refs.pistol;
  spawner->Rifle = refs.rifle;
  spawner->characterFire = refs.fire;

  refs.spawnManager = spawner;
  refs.startButton = startButton;
  // `refs` now holds every piece the scene's screens (HUD, results, settings) wire to.
  const GameHudRefs hud = BuildGameHud(refs);
  BuildGameSettingsPanel(refs, hud);
}

GameSceneRefs FindGameSceneRefs() {
  GameSceneRefs refs;
  refs.player = engine::GameObject::Find("Player");
  refs.view = engine::GameObject::Find("PlayerCamera");
  if (refs.view) {
    refs.camera = refs.view->GetComponent<engine::Camera>();
    refs.look = refs.view->GetComponent<CharacterLook>();
    refs.fire = refs.view->GetComponent<CharacterFire>();
    refs.input = refs.view->GetComponent<engine::PlayerInput>();
  }
  refs.weaponsParent = engine::GameObject::Find("Weapons");
  refs.spawnManager = engine::FindObjectOfType<SpawnManager>(true);
  if (refs.spawnManager) {
    refs.pistol = refs.spawnManager->Pistol;
    refs.rifle = refs.spawnManager->Rifle;
    refs.startButton = refs.spawnManager->StartButton;
  }
  return refs;
}

}  // namespace aimwell
