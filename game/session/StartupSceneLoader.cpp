/*
 * Requests the next scene when the component awakes, but logs an error and stays put if the
 * session manager's Instance is not set by then.
 */
#include "game/session/StartupSceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/session/Gamedatamanager.h"

namespace aimwell {

void StartupSceneLoader::Awake() {
  if (!Gamedatamanager::Instance) {
    engine::Log::Error("StartupSceneLoader: no session manager was created; staying in the start-up scene");
    return;
  }
  engine::SceneManager::LoadScene(nextSceneName);
}

}  // namespace aimwell
