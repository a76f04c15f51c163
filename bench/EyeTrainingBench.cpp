// One frame of the "EyeTraining" screen (the ball moved, the countdown written, the
// overlay's quads built as a renderer would), per exercise: microseconds per frame
// and heap allocations per steady frame.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "SteadyFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/render/Draw2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/eyetraining/EyeTrainingSystem.h"
#include "game/scenes/EyeTrainingScene.h"
#include "game/scenes/Scenes.h"

namespace {

using aimwell::EyeTrainingSystem;

void BM_EyeTrainingFrame(benchmark::State& state) {
  const std::string dir = (std::filesystem::temp_directory_path() / "aimwell-eye-bench").string();
  std::filesystem::create_directories(dir);
  engine::Engine engine;
  engine::HeadlessHost host(engine, 1.0f / 60.0f);
  (void)engine::PlayerPrefs::Open(dir);
  engine::InputSystem::Get().SetScreenSize(1280, 720);
  aimwell::RegisterScenes();
  engine.LoadSceneNow(aimwell::INIT_SCENE);
  host.Step();
  engine::SceneManager::LoadScene(aimwell::EYE_TRAINING_SCENE);
  host.Step(2);
  EyeTrainingSystem* system = aimwell::FindEyeTrainingSceneRefs().system.get();
  for (int i = 0; i < state.range(0); ++i) system->NextMode();
  system->standardModeDuration = system->intenseModeDuration = 1e9f;  // the exercise never ends
  system->NextMode();
  system->PreviousMode();  // restarted with the long duration
  benchsupport::SteadyOverlayFrames(state, host);
  state.SetLabel(std::string(EyeTrainingSystem::ModeName(system->currentMode())));
  engine::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_EyeTrainingFrame)->DenseRange(0, EyeTrainingSystem::MODE_COUNT - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
