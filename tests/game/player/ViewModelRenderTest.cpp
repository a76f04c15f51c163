// Where the gun is drawn, read back from the picture: the frame with the weapons and
// the same frame without them differ exactly where the gun is. At a 16:9 window and at
// a wide phone's aspect the pistol shows mostly on screen, in the lower right, and
// aiming down sights brings it to the centre under the crosshair. With
// AIMWELL_SCREENSHOT_DIR set, the pictures are written there (view-model-<hip|aim>-<size>.png).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Screenshot.h"
#include "game/player/CharacterFire.h"
#include "game/player/CharacterLook.h"
#include "game/scenes/GameScene.h"
#include "game/session/Gamedatamanager.h"
#include "support/ScreenRenderFixture.h"

namespace {

using aimwell::Gamedatamanager;
using testsupport::Distance;
using testsupport::Picture;
using testsupport::WindowSize;

struct GunPixels {
  int count = 0;
  float centreX = 0.0f, centreY = 0.0f;  // fractions of the width and height, y down
  int touchingBottom = 0;                // pixels of the gun on the bottom row
};

GunPixels Difference(const Picture& with, const Picture& without) {
  GunPixels g;
  double sx = 0.0, sy = 0.0;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      if (Distance(with.At(x, y), without.At(x, y)) < 0.08f) continue;
      ++g.count;
      sx += x;
      sy += y;
      if (y == with.height - 1) ++g.touchingBottom;
    }
  if (g.count > 0) {
    g.centreX = static_cast<float>(sx / g.count) / static_cast<float>(with.width);
    g.centreY = static_cast<float>(sy / g.count) / static_cast<float>(with.height);
  }
  return g;
}

class ViewModelRenderTest : public testsupport::ScreenRenderTest {
 protected:
  GunPixels Gun(const std::string& stem) {
    engine::GameObject* weapons = aimwell::FindGameSceneRefs().fire->weaponsParent.get();
    const Picture with = RenderFrame();
    weapons->SetActive(false);
    const Picture without = RenderFrame();
    weapons->SetActive(true);
    KeepOnFailure(with, "_view_model_" + stem + std::to_string(size.width));
    const std::string name = ScreenshotPath("view-model-" + stem);
    if (!name.empty()) {
      EXPECT_TRUE(engine::WritePng(name, with.rgba, with.width, with.height).ok());
    }
    return Difference(with, without);
  }
};

TEST_P(ViewModelRenderTest, ThePistolReadsAsAGunAndAimingCentresIt) {
  LoadInitScene();
  Gamedatamanager* gm = Gamedatamanager::Instance.get();
  ASSERT_NE(gm, nullptr);
  gm->LoadGameMode(static_cast<int>(Gamedatamanager::TrainingMode::Flicking));
  host->Step(3);
  const float screen = static_cast<float>(size.width * size.height);

  const GunPixels hip = Gun("hip");
  EXPECT_GT(static_cast<float>(hip.count), 0.02f * screen) << "too little of the gun on screen";
  EXPECT_GT(hip.centreX, 0.6f);
  EXPECT_LT(hip.centreX, 0.9f);
  EXPECT_GT(hip.centreY, 0.55f);
  EXPECT_LT(hip.centreY, 0.92f) << "the gun sits below the screen's edge";

  aimwell::FindGameSceneRefs().look->ToggleADS();
  host->Step(90);  // the field of view has eased in
  const GunPixels aim = Gun("aim");
  EXPECT_GT(static_cast<float>(aim.count), 0.02f * screen);
  EXPECT_NEAR(aim.centreX, 0.5f, 0.06f) << "aiming leaves the gun off centre";
  EXPECT_GT(aim.centreY, 0.5f);
  EXPECT_LT(aim.centreY, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Windows, ViewModelRenderTest, ::testing::Values(WindowSize{1280, 720}, WindowSize{1200, 540}),
                         testsupport::WindowSizeName);

}  // namespace
