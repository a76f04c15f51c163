#include "engine/core/GameObject.h"
#include "game/scenes/Scenes.h"
#include "game/services/AdManager.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/StartupSceneLoader.h"

namespace aimwell {

// The start-up scene: the session manager and the advertising component, which
// survive every later load, then the way on to the main menu.
void BuildInitScene() {
  engine::GameObject* root = engine::GameObject::Create("Gamedatamanager");
  auto* manager = root->AddComponent<Gamedatamanager>();
  manager->gameSceneName = GAME_SCENE;
  manager->defaultGameDuration = 60.0f;

  engine::GameObject::Create("AdManager")->AddComponent<AdManager>();

  auto* loader = engine::GameObject::Create("StartupSceneLoader")->AddComponent<StartupSceneLoader>();
  loader->nextSceneName = MENU_SCENE;
}

}  // namespace aimwell
