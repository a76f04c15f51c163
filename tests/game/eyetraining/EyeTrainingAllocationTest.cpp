// Frames of the eye-training screen that do not change exercise allocate nothing:
// the ball, the countdown label and the overlay's quads reuse what they have. Every
// heap allocation of this test program is counted (bench/AllocCounter.h).

#include <gtest/gtest.h>

#include "bench/AllocCounter.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "game/eyetraining/EyeTrainingSystem.h"
#include "game/scenes/EyeTrainingScene.h"
#include "game/scenes/Scenes.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::EyeTrainingSystem;
using Mode = EyeTrainingSystem::TrainingMode;

class EyeTrainingAllocationTest : public testsupport::SessionTest {};

TEST_F(EyeTrainingAllocationTest, SteadyFramesOfEveryExerciseAllocateNothing) {
  engine::InputSystem::Get().SetScreenSize(1280, 720);
  ASSERT_NE(LoadInit(), nullptr);
  engine::SceneManager::LoadScene(aimwell::EYE_TRAINING_SCENE);
  host.Step(2);
  EyeTrainingSystem* system = aimwell::FindEyeTrainingSceneRefs().system.get();
  ASSERT_NE(system, nullptr);
  system->OnSpeedChanged(5);  // many jumps and arrivals at new random targets

  auto frame = [this] {
    host.Step();
    engine::Overlay2D::Get().Build(1280, 720);  // what the renderer asks of the UI
  };
  for (int i = 0; i < EyeTrainingSystem::MODE_COUNT; ++i) {
    const Mode mode = system->currentMode();
    SCOPED_TRACE(std::string(EyeTrainingSystem::ModeName(mode)));
    for (int warm = 0; warm < 120; ++warm) frame();  // buffers reach their steady size
    const long long before = benchsupport::Allocations();
    for (int steady = 0; steady < 300; ++steady) frame();  // 5 s, a countdown change every second
    const long long allocations = benchsupport::Allocations() - before;
    ASSERT_EQ(system->currentMode(), mode) << "the frames counted must not change exercise";
    EXPECT_EQ(allocations, 0);
    system->NextMode();
  }
}

}  // namespace
