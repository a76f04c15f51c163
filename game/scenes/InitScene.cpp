#include "engine/core/GameObject.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"

namespace aimwell {

// The start-up scene: the session manager, which survives every later load.
void BuildInitScene() {
  engine::GameObject* root = engine::GameObject::Create("Gamedatamanager");
  auto* manager = root->AddComponent<Gamedatamanager>();
  manager->gameSceneName = GAME_SCENE;
  manager->defaultGameDuration = 60.0f;
}

}  // namespace aimwell
