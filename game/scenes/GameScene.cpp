#include "game/scenes/GameScene.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/GameMouseDebug.h"
#include "game/scenes/GameSceneWiring.h"
#include "game/scenes/GameSettingsPanel.h"
#include "game/scenes/Scenes.h"
#include "game/targets/SpawnManager.h"
#include "game/ui/Settings.h"
#include "game/ui/UIManager.h"

namespace aimwell {

// One builder per part; the references are gathered once, as the parts are made,
// and handed on to the parts built after them.
void BuildGameScene() {
  gamescene::BuildArena();
  gamescene::BuildWaypoints();
  GameSceneRefs refs = gamescene::BuildPlayer();
  gamescene::BuildSpawnManager(refs);
  GameHudRefs hud = BuildGameHud(refs);
  hud.movement = gamescene::BuildMovement(refs, hud);

  GameSettingsRefs settings = BuildGameSettingsPanel(refs, hud);
  if (hud.uiManager && settings.openButton) hud.uiManager->settingsButton = settings.openButton->gameObject();

  auto* wiring = engine::GameObject::Create("SceneWiring")->AddComponent<GameSceneWiring>();
  wiring->scene = refs;
  wiring->hud = hud;
  wiring->settings = settings;
  gamescene::BuildMouseDebug();
}

}  // namespace aimwell
