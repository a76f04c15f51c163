#pragma once
// The Game scene's references, built once by the scene builder and kept on one
// object ("SceneWiring") for as long as the scene is loaded: what the screens, the
// runs and the tests wire to, without looking the pieces up again by name.

#include "engine/core/Component.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSettingsPanel.h"

namespace aimwell {

class GameSceneWiring : public engine::Component {
 public:
  GameSceneRefs scene;
  GameHudRefs hud;
  GameSettingsRefs settings;

  /// The loaded Game scene's wiring, or nullptr when no Game scene is loaded.
  static GameSceneWiring* Find();
};

}  // namespace aimwell
