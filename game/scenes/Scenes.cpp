#include "game/scenes/Scenes.h"

#include "engine/core/Scene.h"

namespace aimwell {

void RegisterScenes() {
  engine::SceneManager::RegisterScene(kInitScene, [](engine::Scene&) {});
  engine::SceneManager::RegisterScene(kGameScene, [](engine::Scene&) {});
}

}  // namespace aimwell
