#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/scenes/Scenes.h"
#include "game/services/AdManager.h"
#include "game/services/LeaderboardHandler.h"
#include "game/services/ReviewRequester.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/StartupSceneLoader.h"
#include "game/ui/RatingDialog.h"

namespace aimwell {

// The start-up scene: the session manager, the online clients and the advertising
// component, which survive every later load, then the way on to the main menu.
void BuildInitScene() {
  engine::GameObject* root = engine::GameObject::Create("Gamedatamanager");
  auto* manager = root->AddComponent<Gamedatamanager>();
  manager->gameSceneName = GAME_SCENE;
  manager->defaultGameDuration = 60.0f;

  // The online clients, single instances kept across scene loads like the manager.
  engine::GameObject::Create("LeaderboardHandler")->AddComponent<LeaderboardHandler>();
  engine::GameObject::Create("ReviewRequester")->AddComponent<ReviewRequester>();
  if (!engine::FindObjectOfType<RatingDialog>(true)) BuildRatingDialog();
  engine::GameObject::Create("AdManager")->AddComponent<AdManager>();

  auto* loader = engine::GameObject::Create("StartupSceneLoader")->AddComponent<StartupSceneLoader>();
  loader->nextSceneName = MENU_SCENE;
}

}  // namespace aimwell
