// A 3D view that does not change under a panel (the results, settings over a paused
// game) is drawn twice at most: its second frame keeps it as a picture and the frames
// after copy that picture under the 2D layer. What they show equals drawing the view
// anew, on GL and GLES, at full and reduced render scale; a change in the view draws it
// again. With one frame in flight the pictures are the same. Turned off, a frozen view
// is drawn every frame.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"

namespace rendertest {
namespace {

using namespace engine;

struct Case {
  const char* name;
  bool gles;
  float renderScale;
  bool oneFrameInFlight;
};

class FrozenViewTest : public RenderTest, public ::testing::WithParamInterface<Case> {
 public:
  FrozenViewTest() : RenderTest(GetParam().gles) {}

 protected:
  void SetUp() override {
#ifdef _WIN32
    if (GetParam().gles) GTEST_SKIP() << "no OpenGL ES context on Windows: WGL makes desktop GL contexts only";
#endif
    ASSERT_NE(renderer(), nullptr) << "no GL renderer on this machine";
    AddCamera(Vec3(0.0f, 1.0f, -4.0f));
    AddLight(Vec3(50.0f, -30.0f, 0.0f));
    cube = AddMesh(PrimitiveType::Cube, Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f), Color(0.8f, 0.3f, 0.2f));
    AddMesh(PrimitiveType::Sphere, Vec3(1.2f, 1.4f, 1.0f), Vec3(0.8f), Color(0.2f, 0.5f, 0.9f));
    // A translucent panel that slides up a few pixels each frame, over most of the view.
    Overlay2D::Get().AddProvider([this](DrawList2D& l, int w, int h) {
      l.AddRect(Vec2(10.0f, panelTop), Vec2(static_cast<float>(w - 10), static_cast<float>(h - 10)),
                Color(0.05f, 0.05f, 0.1f, 0.7f));
      l.AddRect(Vec2(20.0f, panelTop + 10.0f), Vec2(60.0f, panelTop + 30.0f), Color(0.9f, 0.9f, 0.2f, 1.0f));
    });
    renderer()->SetRenderScale(GetParam().renderScale);
    renderer()->SetOneFrameInFlight(GetParam().oneFrameInFlight);
    renderer()->SetKeepFrozenViews(true);  // off by default on a software rasteriser
  }

  // The picture of this frame with its 3D view drawn anew: the view is moved away for
  // one frame, so the next one cannot be taken as frozen.
  Picture DrawnAnew() {
    const Vec3 at = cube->transform().position();
    cube->transform().SetPosition(at + Vec3(0.0f, 5.0f, 0.0f));
    RenderFrame();
    cube->transform().SetPosition(at);
    const long long before = renderer()->viewsDrawn();
    Picture p = RenderFrame();
    EXPECT_EQ(renderer()->viewsDrawn(), before + 1) << "the reference frame draws its view";
    return p;
  }

  MeshRenderer* cube = nullptr;
  float panelTop = 60.0f;
};

TEST_P(FrozenViewTest, AStillViewIsDrawnTwiceAndThenCopiedUnchanged) {
  const long long first = renderer()->viewsDrawn();
  std::vector<Picture> sliding;
  for (int frame = 0; frame < 5; ++frame) {
    panelTop -= 8.0f;
    sliding.push_back(RenderFrame());
  }
  EXPECT_EQ(renderer()->viewsDrawn(), first + 2) << "drawn, drawn and kept, then copied";

  // Every copied frame shows what drawing its view would have shown.
  const float lastTop = panelTop;
  for (int frame = 2; frame < 5; ++frame) {
    SCOPED_TRACE(frame);
    panelTop = lastTop + 8.0f * static_cast<float>(4 - frame);
    const Difference d = Compare(sliding[static_cast<std::size_t>(frame)], DrawnAnew());
    EXPECT_EQ(d.differingPixels, 0);
    EXPECT_LT(d.meanAbsolute, 0.01);
  }
}

TEST_P(FrozenViewTest, AChangeInTheViewIsDrawnAndKeptAgain) {
  for (int frame = 0; frame < 3; ++frame) RenderFrame();  // kept
  cube->transform().SetPosition(Vec3(-0.6f, 1.0f, 0.0f));
  const long long before = renderer()->viewsDrawn();
  const Picture moved = RenderFrame();
  EXPECT_EQ(renderer()->viewsDrawn(), before + 1) << "a changed view is drawn";
  RenderFrame();
  const Picture copied = RenderFrame();
  EXPECT_EQ(renderer()->viewsDrawn(), before + 2) << "kept again on its second frame";
  EXPECT_EQ(Compare(moved, copied).differingPixels, 0) << "the new view, not the old one";

  renderer()->SetDrawableSize(WIDTH / 2, HEIGHT / 2);
  const Picture smaller = RenderFrame();
  EXPECT_EQ(renderer()->viewsDrawn(), before + 3) << "a new size draws the view";
  EXPECT_EQ(smaller.width, WIDTH / 2);
  RenderFrame();
  EXPECT_EQ(Compare(smaller, RenderFrame()).differingPixels, 0);
}

TEST_P(FrozenViewTest, TurnedOffAFrozenViewIsDrawnEveryFrame) {
  renderer()->SetKeepFrozenViews(false);
  const long long first = renderer()->viewsDrawn();
  for (int frame = 0; frame < 4; ++frame) RenderFrame();
  EXPECT_EQ(renderer()->viewsDrawn(), first + 4);
}

INSTANTIATE_TEST_SUITE_P(Renderers, FrozenViewTest,
                         ::testing::Values(Case{"Gl", false, 1.0f, false}, Case{"Gles", true, 1.0f, false},
                                           Case{"GlScaled", false, 0.5f, false},
                                           Case{"GlOneFrameInFlight", false, 1.0f, true},
                                           Case{"GlesOneFrameInFlight", true, 1.0f, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace rendertest
