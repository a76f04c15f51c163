#include <cstdio>

#include "app/Runs.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"

namespace aimwell::app {

bool Boot(const Options& options, engine::Engine& engine) {
  auto dir = engine::ResolveDataDir(options.dataDir);
  if (!dir.ok()) {
    std::fprintf(stderr, "aimwell: %s\n", dir.error().c_str());
    return false;
  }
  // A store that cannot be opened is reported by Open and replaced; the game goes on.
  engine::PlayerPrefs::Open(dir.value());
  RegisterScenes();
  engine.LoadSceneNow(kInitScene);
  return true;
}

void Shutdown(engine::Engine& engine) {
  engine.Quit();
  engine::PlayerPrefs::Close();
}

}  // namespace aimwell::app
