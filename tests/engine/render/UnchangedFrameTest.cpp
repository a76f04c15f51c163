// Drawing only what changed: with skipping on, a frame whose picture equals the last
// drawn one draws nothing and is not presented, and anything that changes the picture
// (a mesh, the camera, a 2D quad, a sprite's pixels, the size) draws again. An opaque
// full-screen panel hides the 3D view: what moves behind it draws nothing.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace rendertest {
namespace {

using namespace engine;

class UnchangedFrameTest : public RenderTest {
 protected:
  void SetUp() override {
    ASSERT_NE(renderer(), nullptr) << "no GL renderer on this machine";
    AddCamera(Vec3(0.0f, 1.0f, -4.0f));
    cube = AddMesh(PrimitiveType::Cube, Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f), Color(0.8f, 0.3f, 0.2f));
    sprite.width = sprite.height = 2;
    sprite.rgba.assign(16, 255);
    Overlay2D::Get().AddProvider([this](DrawList2D& l, int w, int h) {
      if (panel) l.AddRect(Vec2(0.0f), Vec2(static_cast<float>(w), static_cast<float>(h)), panelColor);
      l.AddRect(Vec2(10.0f), Vec2(40.0f), quadColor, &sprite);
    });
    renderer()->SetSkipUnchangedFrames(true);
  }
  // Steps one frame; whether it was drawn.
  bool Drawn() {
    host->Step();
    return renderer()->lastFrameDrawn();
  }

  MeshRenderer* cube = nullptr;
  Sprite sprite;
  bool panel = false;
  Color panelColor{0.1f, 0.1f, 0.15f, 1.0f};
  Color quadColor = Color::White();
};

TEST_F(UnchangedFrameTest, OnlyAChangedPictureIsDrawnAgain) {
  ASSERT_TRUE(Drawn()) << "the first frame is always drawn";
  EXPECT_FALSE(Drawn()) << "nothing changed";
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"a mesh moved", [&] { cube->transform().SetPosition(Vec3(0.2f, 1.0f, 0.0f)); }},
      {"a mesh's colour", [&] { cube->SetColor(Color(0.2f, 0.8f, 0.3f)); }},
      {"a mesh disabled", [&] { cube->SetEnabled(false); }},
      {"the camera turned", [&] { Camera::main()->transform().SetEulerAngles(Vec3(0.0f, 5.0f, 0.0f)); }},
      {"a 2D quad's colour", [&] { quadColor = Color(1.0f, 0.0f, 0.0f, 1.0f); }},
      {"a sprite's pixels", [&] { ++sprite.version; }},
      {"the drawable size", [&] { renderer()->SetDrawableSize(WIDTH / 2, HEIGHT / 2); }},
      {"the window lost its pixels", [&] { renderer()->Invalidate(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    EXPECT_TRUE(Drawn());
    EXPECT_FALSE(Drawn()) << "drawn once, then still";
  }
}

TEST_F(UnchangedFrameTest, AnOpaqueFullScreenPanelHidesTheScene) {
  renderer()->SetSkipUnchangedFrames(false);
  const Picture withScene = RenderFrame();
  panel = true;
  const Picture covered = RenderFrame();
  cube->SetEnabled(false);
  const Picture coveredEmpty = RenderFrame();
  EXPECT_EQ(Compare(covered, coveredEmpty).differingPixels, 0) << "the panel shows the same with or without a scene";
  EXPECT_GT(Compare(withScene, covered).differingPixels, 0);
  const Color middle = covered.At(WIDTH / 2, HEIGHT / 2);
  EXPECT_NEAR(middle.r, panelColor.r, 0.01f);
  EXPECT_NEAR(middle.b, panelColor.b, 0.01f);
  EXPECT_GT(covered.At(25, HEIGHT - 25).r, 0.95f) << "quads after the panel still show";

  renderer()->SetSkipUnchangedFrames(true);
  cube->SetEnabled(true);
  ASSERT_TRUE(Drawn());
  cube->transform().SetPosition(Vec3(0.5f, 1.0f, 0.0f));
  EXPECT_FALSE(Drawn()) << "a change behind the opaque panel draws nothing";
  panelColor.a = 0.9f;  // translucent: the scene shows through and counts again
  EXPECT_TRUE(Drawn());
  cube->transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_TRUE(Drawn());
}

// A scene load builds the passes a session needs (and draws a zero-area particle to
// have it compiled): nothing of that shows in the picture.
TEST_F(UnchangedFrameTest, PreparingForALoadedSceneLeavesThePictureAlone) {
  renderer()->SetSkipUnchangedFrames(false);
  const Picture before = RenderFrame();
  SceneManager::RegisterScene("Next", [](Scene&) {});
  engine->LoadSceneNow("Next");
  Picture after;
  ASSERT_TRUE(renderer()->ReadPixels(after.rgba, after.width, after.height));
  EXPECT_EQ(Compare(before, after).differingPixels, 0);
  EXPECT_EQ(Compare(before, after).meanAbsolute, 0.0);
}

}  // namespace
}  // namespace rendertest
