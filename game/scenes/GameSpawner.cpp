/*
 * Makes the start button object and the spawn manager and gives the manager its spawn points and
 * the player's weapons; BuildPlayer must have filled refs first.
 */
#include <utility>
#include <vector>

#include "game/scenes/GameScene.h"
#include "game/targets/SpawnManager.h"

namespace aimwell::gamescene {

void BuildSpawnManager(GameSceneRefs& refs) {
  std::vector<engine::Ref<engine::GameObject>> spawnPoints =
      BuildSpawnPoints(PLAYER_START + engine::Vec3{0.0f, EYE_HEIGHT, 0.0f});
  auto* startButton = engine::GameObject::Create("StartButton");
  auto* managerObject = engine::GameObject::Create("SpawnManager");
  auto* spawner = managerObject->AddComponent<SpawnManager>();
  // The builder function itself is stored, not called, so no bot is made here.
  spawner->botTemplate = BuildBot;
  spawner->StartButton = startButton;
  spawner->spawnPoints = std::move(spawnPoints);
  spawner->Pistol = refs.pistol;
  spawner->Rifle = refs.rifle;
  spawner->characterFire = refs.fire;
  refs.spawnManager = spawner;
  refs.startButton = startButton;
}

}  // namespace aimwell::gamescene
