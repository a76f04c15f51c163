#include <cstdio>
#include <random>

#include "app/Runs.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/DesktopOnlineServices.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/RecordKeys.h"

namespace aimwell::app {

bool Boot(const Options& options, engine::Engine& engine) {
  auto dir = engine::ResolveDataDir(options.dataDir);
  if (!dir.ok()) {
    std::fprintf(stderr, "aimwell: %s\n", dir.error().c_str());
    return false;
  }
  // A store that cannot be opened is reported by Open and replaced; the game goes on.
  engine::PlayerPrefs::Open(dir.value());
  // The online services; without a server they fail at once and analytics goes to
  // the local file. A bad AIMWELL_SERVER is reported and treated as none.
  std::string server = engine::ResolveServerUrl(options.server);
  if (std::string why = server.empty() ? "" : engine::CheckServerUrl(server); !why.empty()) {
    std::fprintf(stderr, "aimwell: AIMWELL_SERVER: %s; playing offline\n", why.c_str());
    server.clear();
  }
  if (server.empty()) engine::Log::Info("offline: no server configured");
  engine::InstallDesktopOnlineServices(engine, server, dir.value());
  RegisterScenes();
  engine.LoadSceneNow(INIT_SCENE);
  return true;
}

std::uint64_t ChooseSeed(const Options& options) {
  if (options.seed) return *options.seed;
  std::random_device device;
  std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32u) ^ device();
  seed &= 0x7FFFFFFFFFFFFFFFull;  // printable and accepted back by --seed
  std::fprintf(stderr, "seed: %llu\n", static_cast<unsigned long long>(seed));
  return seed;
}

void ApplySessionSeconds(const Options& options) {
  if (options.seconds && Gamedatamanager::Instance) Gamedatamanager::Instance->defaultGameDuration = *options.seconds;
}

void EnterMode(const std::optional<TrainingMode>& mode) {
  if (mode && Gamedatamanager::Instance) Gamedatamanager::Instance->LoadGameMode(static_cast<std::int32_t>(*mode));
}

void EnterScene(const std::string& scene) {
  if (!scene.empty()) engine::SceneManager::LoadScene(scene);
}

engine::Status Shutdown(engine::Engine& engine) {
  engine.Quit();
  return engine::PlayerPrefs::Close();
}

}  // namespace aimwell::app
