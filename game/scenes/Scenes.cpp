#include "game/scenes/Scenes.h"

#include "engine/core/Scene.h"
#include "engine/core/Tags.h"

namespace aimwell {

void DefineTagsAndLayers() {
  engine::Layers::Define(kEnemyLayer, kEnemyLayerName);
  engine::Tags::Define(kFireTag);
  engine::Tags::Define(kFinishTag);
}

void RegisterScenes() {
  DefineTagsAndLayers();
  engine::SceneManager::RegisterScene(kInitScene, [](engine::Scene&) { BuildInitScene(); });
  engine::SceneManager::RegisterScene(kGameScene, [](engine::Scene&) { BuildGameScene(); });
}

}  // namespace aimwell
