/*
 * Finds the loaded scene's wiring component and hands out copies of the reference structs it
 * keeps, or empty structs when there is none.
 */
#include "game/scenes/GameSceneWiring.h"

#include "engine/core/Scene.h"

namespace aimwell {

GameSceneWiring* GameSceneWiring::Find() { return engine::FindObjectOfType<GameSceneWiring>(true); }

GameSceneRefs FindGameSceneRefs() {
  const GameSceneWiring* wiring = GameSceneWiring::Find();
  return wiring ? wiring->scene : GameSceneRefs{};
}

GameHudRefs FindGameHudRefs() {
  const GameSceneWiring* wiring = GameSceneWiring::Find();
  return wiring ? wiring->hud : GameHudRefs{};
}

}  // namespace aimwell
