#include "game/scenes/Scenes.h"

#include "engine/core/Scene.h"
#include "engine/core/Tags.h"

namespace aimwell {

void DefineTagsAndLayers() {
  engine::Layers::Define(ENEMY_LAYER, ENEMY_LAYER_NAME);
  engine::Tags::Define(FIRE_TAG);
  engine::Tags::Define(FINISH_TAG);
}

void RegisterScenes() {
  DefineTagsAndLayers();
  engine::SceneManager::RegisterScene(INIT_SCENE, [](engine::Scene&) { BuildInitScene(); });
  engine::SceneManager::RegisterScene(GAME_SCENE, [](engine::Scene&) { BuildGameScene(); });
  engine::SceneManager::RegisterScene(MENU_SCENE, [](engine::Scene&) { BuildMainMenuScene(); });
}

}  // namespace aimwell
