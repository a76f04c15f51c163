// Steady frames with a panel open, as a player leaves them: the main menu with its
// statistics panel shown (graph of ten sessions), and a Strafing session paused under
// the settings panel. Microseconds per frame (the overlay's quads built as a renderer
// would) and heap allocations per steady frame, which must be 0.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "SteadyFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/render/Draw2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSettingsPanel.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "game/targets/SpawnManager.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/Settings.h"

namespace {

using aimwell::Gamedatamanager;

template <typename Open>
void PanelFrames(benchmark::State& state, const char* dirName, Open open) {
  const std::string dir = (std::filesystem::temp_directory_path() / dirName).string();
  std::filesystem::create_directories(dir);
  {
    engine::Engine engine;
    engine::HeadlessHost host(engine, 1.0f / 60.0f);
    (void)engine::PlayerPrefs::Open(dir);
    aimwell::RegisterScenes();
    engine.LoadSceneNow(aimwell::INIT_SCENE);
    host.Step(2);  // on to the menu
    open(host);
    benchsupport::SteadyOverlayFrames(state, host);
    engine::PlayerPrefs::Close();
  }
  std::filesystem::remove_all(dir);
}

void BM_MenuStatisticsOpen(benchmark::State& state) {
  PanelFrames(state, "aimwell-menu-bench", [](engine::HeadlessHost& host) {
    Gamedatamanager* gm = Gamedatamanager::Instance.get();
    for (int i = 0; i < 10; ++i) {
      gm->AddScore(0);
      gm->SaveSessionHistory();  // ten stored sessions of Flicking
    }
    aimwell::MainMenuRefs menu = aimwell::FindMainMenuRefs();
    menu.controller->ToggleStatisticsPanel(menu.statisticsPanel.get());
    host.Step();
  });
}

void BM_GameSettingsOpen(benchmark::State& state) {
  PanelFrames(state, "aimwell-settings-bench", [](engine::HeadlessHost& host) {
    Gamedatamanager* gm = Gamedatamanager::Instance.get();
    gm->defaultGameDuration = 1e6f;
    gm->LoadGameMode(static_cast<std::int32_t>(aimwell::TrainingMode::Strafing));
    host.Step(2);
    aimwell::FindGameSceneRefs().spawnManager->StartSession();
    host.Step();
    aimwell::FindGameSettingsRefs().settings->ToggleSettings();
  });
}

}  // namespace

BENCHMARK(BM_MenuStatisticsOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameSettingsOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
