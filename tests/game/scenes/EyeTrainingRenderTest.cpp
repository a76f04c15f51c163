// The eye-training screen through the GL renderer in an offscreen context: the ball
// is drawn where the system put it, in the colour chosen in the dropdown, over the
// dark backdrop, at a 16:9 window and at a wide phone's aspect.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "game/eyetraining/EyeTrainingSystem.h"
#include "game/scenes/EyeTrainingScene.h"
#include "game/scenes/Scenes.h"
#include "game/ui/UiStyle.h"
#include "support/ScreenRenderFixture.h"

namespace {

using aimwell::EyeTrainingSystem;
using engine::Color;
using engine::Vec2;
using testsupport::Distance;
using testsupport::Picture;
using testsupport::WindowSize;

/// The pixel at a screen point, whose y is counted from the bottom row.
Color AtScreenPoint(const Picture& p, Vec2 point) {
  return p.At(static_cast<int>(point.x), p.height - 1 - static_cast<int>(point.y));
}

using EyeTrainingRenderTest = testsupport::ScreenRenderTest;

TEST_P(EyeTrainingRenderTest, TheBallShowsInEveryColourOverTheBackdrop) {
  LoadInitScene();
  engine::SceneManager::LoadScene(aimwell::EYE_TRAINING_SCENE);
  host->Step(2);
  const aimwell::EyeTrainingSceneRefs scene = aimwell::FindEyeTrainingSceneRefs();
  ASSERT_TRUE(scene.system);
  scene.system->OnSpeedChanged(0);  // slow, so the ball stays well inside the sampled spot

  for (int index : {1, 2, 3, 4, 0}) {
    scene.colorDropdown->SetValue(index);
    const Picture p = RenderFrame();
    ASSERT_EQ(p.width, size.width);
    Vec2 corners[4];
    scene.ball->GetScreenCorners(corners);
    const Vec2 ball = (corners[0] + corners[2]) * 0.5f;
    const Color expected = EyeTrainingSystem::ColorForIndex(index);
    EXPECT_LT(Distance(AtScreenPoint(p, ball), expected), 0.02f) << EyeTrainingSystem::COLOR_OPTIONS[index];
    // Mirrored through the centre the backdrop shows.
    const Vec2 centre{size.width * 0.5f, size.height * 0.5f};
    EXPECT_LT(Distance(AtScreenPoint(p, centre * 2.0f - ball), aimwell::style::BACKDROP), 0.02f);
    KeepOnFailure(p, "_eyetraining" + std::to_string(size.width) + "_" + EyeTrainingSystem::COLOR_OPTIONS[index]);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, EyeTrainingRenderTest,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1200, 540}), testsupport::WindowSizeName);

}  // namespace
