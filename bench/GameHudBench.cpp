// One frame of a Strafing session in the real "Game" scene with its HUD (timer and
// accuracy refreshed every frame, the overlay's quads built as a renderer would):
// microseconds per frame and heap allocations per steady frame.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "SteadyFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/render/Draw2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "game/targets/SpawnManager.h"

namespace {

void BM_GameHudFrame(benchmark::State& state) {
  const std::string dir = (std::filesystem::temp_directory_path() / "aimwell-hud-bench").string();
  std::filesystem::create_directories(dir);
  engine::Engine engine;
  engine::HeadlessHost host(engine, 1.0f / 60.0f);
  (void)engine::PlayerPrefs::Open(dir);
  aimwell::RegisterScenes();
  engine.LoadSceneNow(aimwell::INIT_SCENE);
  host.Step();
  auto* gm = aimwell::Gamedatamanager::Instance.get();
  gm->defaultGameDuration = 1e6f;
  gm->LoadGameMode(static_cast<std::int32_t>(aimwell::TrainingMode::Strafing));
  host.Step(2);
  aimwell::FindGameSceneRefs().spawnManager->StartSession();
  engine::InputSystem::Get().SetValue("Move", {1.0f, 0.0f});
  benchsupport::SteadyOverlayFrames(state, host);
  engine::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_GameHudFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
