// The render scale: the 3D view drawn at a fraction of the window's resolution and
// stretched over it, while the 2D layer stays sharp at full resolution.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"

namespace rendertest {
namespace {

using namespace engine;

class RenderScaleTest : public RenderTest {
 protected:
  void SetUp() override {
    ASSERT_NE(renderer(), nullptr) << "no GL renderer on this machine";
    AddCamera(Vec3(0.0f, 1.6f, -4.0f), Vec3(5.0f, 0.0f, 0.0f));
    AddLight(Vec3(50.0f, -30.0f, 0.0f));
    AddMesh(PrimitiveType::Plane, Vec3(0.0f), Vec3(2.0f, 1.0f, 2.0f), Color(0.55f, 0.57f, 0.6f));
    AddMesh(PrimitiveType::Sphere, Vec3(0.0f, 1.2f, 0.0f), Vec3(1.2f), Color(0.9f, 0.4f, 0.3f));
    Overlay2D::Get().AddProvider([](DrawList2D& l, int, int) {
      // A hard-edged HUD bar and a line of text in the top-left corner.
      l.AddRect(Vec2(0.0f, HEIGHT - 30.0f), Vec2(60.0f, HEIGHT), Color(0.1f, 0.1f, 0.1f, 1.0f));
      Font::Default()->Layout("Score 42", 14.0f, Vec2(2.0f, HEIGHT - 28.0f), Vec2(58.0f, HEIGHT - 2.0f),
                              TextAnchor::MiddleLeft, Color::White(), 0.0f, Vec2(0.0f), l);
    });
  }
  // The HUD corner of a picture, and the rest.
  static Picture Crop(const Picture& p, int x0, int y0, int x1, int y1) {
    Picture out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 4; ++c)
          out.rgba.push_back(
              p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) *
                         4u +
                     static_cast<std::size_t>(c)]);
    return out;
  }
};

TEST_F(RenderScaleTest, HalfScaleKeepsThePictureAndTheHudSharp) {
  const Picture full = RenderFrame();
  renderer()->SetRenderScale(0.5f);
  EXPECT_FLOAT_EQ(renderer()->renderScale(), 0.5f);
  const Picture half = RenderFrame();
  ASSERT_EQ(half.width, WIDTH);
  ASSERT_EQ(half.height, HEIGHT);

  // The HUD corner is drawn at full resolution: the same pixels.
  EXPECT_EQ(Compare(Crop(full, 0, 0, 60, 30), Crop(half, 0, 0, 60, 30)).differingPixels, 0);
  // The 3D view below it is the same picture, only softer at the edges.
  const Difference view = Compare(Crop(full, 0, 40, WIDTH, HEIGHT), Crop(half, 0, 40, WIDTH, HEIGHT));
  EXPECT_GT(view.meanAbsolute, 0.0) << "the view was drawn at full resolution";
  // At 80x60 the floor's grid lines come out twice as wide: a few levels on average.
  EXPECT_LT(view.meanAbsolute, 10.0);
  const Color centre = half.Mean(WIDTH / 2 - 4, HEIGHT / 2 - 4, WIDTH / 2 + 4, HEIGHT / 2 + 4);
  const Color fullCentre = full.Mean(WIDTH / 2 - 4, HEIGHT / 2 - 4, WIDTH / 2 + 4, HEIGHT / 2 + 4);
  EXPECT_NEAR(centre.r, fullCentre.r, 0.03f);
  EXPECT_NEAR(centre.g, fullCentre.g, 0.03f);

  renderer()->SetRenderScale(1.0f);
  EXPECT_EQ(Compare(full, RenderFrame()).differingPixels, 0) << "back at full scale, the very same picture";
}

TEST_F(RenderScaleTest, ScaleIsKeptWithinItsRange) {
  const struct {
    float asked, kept;
  } cases[] = {{0.75f, 0.75f},
               {0.1f, Renderer::MIN_RENDER_SCALE},
               {-1.0f, Renderer::MIN_RENDER_SCALE},
               {2.0f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
  for (const auto& c : cases) {
    renderer()->SetRenderScale(c.asked);
    EXPECT_FLOAT_EQ(renderer()->renderScale(), c.kept) << c.asked;
  }
}

}  // namespace
}  // namespace rendertest
