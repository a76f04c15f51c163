// The 2D layer on top of the 3D view: pixel coordinates with the origin at the
// bottom-left, rotation, sprite orientation and re-upload, and drawn text.

#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Draw2D.h"

namespace rendertest {
namespace {

using namespace engine;

const Color BACKGROUND = Camera().backgroundColor;

class OverlayRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    ASSERT_NE(renderer(), nullptr) << "no GL renderer on this machine";
    AddCamera(Vec3(0.0f));
    Overlay2D::Get().AddProvider([this](DrawList2D& list, int w, int h) {
      screen = Vec2(static_cast<float>(w), static_cast<float>(h));
      for (const Quad2D& q : quads) list.Add(q);
      if (draw) draw(list);
    });
  }
  std::vector<Quad2D> quads;
  std::function<void(DrawList2D&)> draw;
  Vec2 screen{0.0f};
};

TEST_F(OverlayRenderTest, PixelsCountFromTheBottomLeft) {
  draw = [](DrawList2D& l) { l.AddRect(Vec2(10, 10), Vec2(30, 20), Color::Red()); };
  const Box box = ForegroundBox(RenderFrame(), BACKGROUND);
  EXPECT_EQ(screen, Vec2(WIDTH, HEIGHT));
  // Rows of the picture count from the top.
  EXPECT_EQ(box.x0, 10);
  EXPECT_EQ(box.x1, 29);
  EXPECT_EQ(box.y0, HEIGHT - 20);
  EXPECT_EQ(box.y1, HEIGHT - 11);
}

TEST_F(OverlayRenderTest, RotatedQuadTurnsAboutItsPivot) {
  // A 40 px square turned 45 degrees about its centre becomes a diamond.
  const Vec2 c(80, 60);
  draw = [c](DrawList2D& l) { l.AddRect(c - Vec2(20), c + Vec2(20), Color::Green(), nullptr, 45.0f, c); };
  Picture p = RenderFrame();
  auto isGreen = [&](float x, float y) {
    Color px = p.At(static_cast<int>(x), HEIGHT - 1 - static_cast<int>(y));
    return px.g > 0.9f && px.r < 0.1f;
  };
  EXPECT_TRUE(isGreen(c.x, c.y));
  EXPECT_TRUE(isGreen(c.x + 26, c.y)) << "a tip reaches past the square's edge";
  EXPECT_TRUE(isGreen(c.x, c.y + 26));
  EXPECT_FALSE(isGreen(c.x + 17, c.y + 17)) << "the square's corner is cut off";
  EXPECT_FALSE(isGreen(c.x - 17, c.y - 17));
}

TEST_F(OverlayRenderTest, QuadsDrawInOrderWithAlpha) {
  draw = [](DrawList2D& l) {
    l.AddRect(Vec2(0), Vec2(WIDTH, HEIGHT), Color(0, 0, 1, 1));
    l.AddRect(Vec2(40, 40), Vec2(80, 80), Color(1, 0, 0, 0.5f));
  };
  Picture p = RenderFrame();
  const Color mixed = p.Mean(50, HEIGHT - 70, 70, HEIGHT - 50);
  EXPECT_NEAR(mixed.r, 0.5f, 0.02f);
  EXPECT_NEAR(mixed.b, 0.5f, 0.02f);
  EXPECT_NEAR(p.Mean(100, 10, 110, 20).b, 1.0f, 0.01f);
}

// The default texture coordinates show a sprite upright, and changing its pixels
// (with a new version) shows the new pixels.
TEST_F(OverlayRenderTest, SpritesShowUprightAndFollowTheirVersion) {
  Sprite sprite;
  sprite.width = sprite.height = 2;
  sprite.rgba = {255, 0,   0, 255, 255, 0,   0, 255,   // top row: red
                 0,   255, 0, 255, 0,   255, 0, 255};  // bottom row: green
  draw = [&sprite](DrawList2D& l) { l.AddRect(Vec2(0), Vec2(WIDTH, HEIGHT), Color::White(), &sprite); };
  Picture p = RenderFrame();
  Color top = p.Mean(70, 5, 90, 15), bottom = p.Mean(70, HEIGHT - 15, 90, HEIGHT - 5);
  EXPECT_GT(top.r, 0.9f);
  EXPECT_LT(top.g, 0.1f);
  EXPECT_GT(bottom.g, 0.9f);
  EXPECT_LT(bottom.r, 0.1f);

  for (int i = 0; i < 8; i += 4) {
    sprite.rgba[static_cast<std::size_t>(i)] = 0;
    sprite.rgba[static_cast<std::size_t>(i + 2)] = 255;
  }
  ++sprite.version;
  top = RenderFrame().Mean(70, 5, 90, 15);
  EXPECT_GT(top.b, 0.9f);
  EXPECT_LT(top.r, 0.1f);
}

// A sprite kept as its alpha only (glyph atlases) shows as the same white picture,
// drawn at full size and shrunk to an eighth (its mipmaps).
TEST_F(OverlayRenderTest, AlphaOnlySpriteLooksLikeItsWhitePicture) {
  Sprite full, alpha;
  full.width = full.height = alpha.width = alpha.height = 64;
  full.rgba.assign(64u * 64u * 4u, 255);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)  // stripes 4 px wide in the left half, solid in the right
      full.rgba[(static_cast<std::size_t>(y) * 64u + static_cast<std::size_t>(x)) * 4u + 3u] =
          x >= 32 ? 255 : ((x / 4) % 2 ? 255 : 0);
  alpha.rgba = full.rgba;
  alpha.alphaOnly = true;
  for (const float size : {64.0f, 8.0f}) {
    SCOPED_TRACE(size);
    const Sprite* shown = &full;
    draw = [&shown, size](DrawList2D& l) { l.AddRect(Vec2(10), Vec2(10 + size), Color(1, 0.5f, 0, 1), shown); };
    const Picture a = RenderFrame();
    shown = &alpha;
    const Picture b = RenderFrame();
    EXPECT_LT(Compare(a, b).meanAbsolute, 0.5);
    EXPECT_EQ(Compare(a, b).differingPixels, 0);
    // Shrunk, the striped half averages to half coverage and the solid half stays solid.
    const Color tint(1, 0.5f, 0, 1);
    const int top = HEIGHT - 10 - static_cast<int>(size);
    const Color solid = b.At(10 + static_cast<int>(size * 0.75f), top + static_cast<int>(size / 2));
    EXPECT_NEAR(solid.r, tint.r, 0.02f);
    EXPECT_NEAR(solid.g, tint.g, 0.02f);
    if (size < 10.0f) {
      const Color striped = b.At(10 + static_cast<int>(size * 0.25f), top + static_cast<int>(size / 2));
      EXPECT_NEAR(striped.g, 0.5f * tint.g + 0.5f * BACKGROUND.g, 0.06f);
    }
  }
}

// A sprite changed in a few rows (a font atlas that gained glyphs) sends only those
// rows and averages only their mipmap rows again: drawn at full size and shrunk, it
// looks the same as a sprite sent whole with the same pixels, and rows outside the
// band keep their old pixels.
TEST_F(OverlayRenderTest, SpriteChangedInABandLooksLikeOneSentWhole) {
  for (const bool alphaOnly : {false, true}) {
    SCOPED_TRACE(alphaOnly);
    Sprite changed, whole;
    changed.width = changed.height = whole.width = whole.height = 64;
    changed.alphaOnly = whole.alphaOnly = alphaOnly;
    changed.rgba.assign(64u * 64u * 4u, 255);
    for (std::size_t i = 3; i < changed.rgba.size(); i += 4) changed.rgba[i] = 0;  // clear
    const Sprite* shown = &changed;
    float size = 64.0f;
    draw = [&shown, &size](DrawList2D& l) { l.AddRect(Vec2(10), Vec2(10 + size), Color(1, 0.5f, 0, 1), shown); };
    (void)RenderFrame();           // sent whole, empty
    for (int y = 21; y < 30; ++y)  // a band of rows, odd start: mipmap rows straddle it
      for (int x = 8; x < 40; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * 64u + static_cast<std::size_t>(x)) * 4u;
        changed.rgba[at] = static_cast<unsigned char>(x * 6);
        changed.rgba[at + 3] = static_cast<unsigned char>(255 - y * 4);
      }
    ++changed.version;
    whole.rgba = changed.rgba;
    for (const float shownSize : {64.0f, 16.0f, 5.0f}) {
      SCOPED_TRACE(shownSize);
      size = shownSize;
      shown = &changed;
      const Picture a = RenderFrame();
      shown = &whole;
      const Picture b = RenderFrame();
      EXPECT_EQ(Compare(a, b).differingPixels, 0);
      EXPECT_LT(Compare(a, b).meanAbsolute, 0.01);
      if (shownSize == 64.0f) {
        const Color inBand = a.At(10 + 30, HEIGHT - 10 - 64 + 25);
        const Color outside = a.At(10 + 30, HEIGHT - 10 - 64 + 40);
        EXPECT_GT(std::fabs(inBand.r - BACKGROUND.r) + std::fabs(inBand.g - BACKGROUND.g), 0.1f);
        EXPECT_NEAR(outside.g, BACKGROUND.g, 0.01f);
      }
    }
  }
}

TEST_F(OverlayRenderTest, TextMatchesReference) {
  auto font = Font::Default();
  draw = [font](DrawList2D& l) {
    font->Layout("Score 1200", 22.0f, Vec2(4, 70), Vec2(156, 116), TextAnchor::UpperLeft, Color::White(), 0.0f, Vec2(0),
                 l);
    font->Layout("60.0 s", 16.0f, Vec2(4, 4), Vec2(156, 60), TextAnchor::LowerRight, Color(1, 0.85f, 0.2f), 0.0f,
                 Vec2(0), l);
    font->Layout("Zielgenauigkeit \xc3\xa9", 12.0f, Vec2(0, 0), Vec2(160, 120), TextAnchor::MiddleCenter,
                 Color::Black(), 15.0f, Vec2(80, 60), l);
  };
  Picture p = RenderFrame();
  EXPECT_TRUE(MatchesGolden(p, "text"));
  // The first line sits in the top-left corner of the picture.
  const Box topLeft = ForegroundBox(p, BACKGROUND);
  EXPECT_LE(topLeft.y0, 10);
  EXPECT_LE(topLeft.x0, 8);
}

}  // namespace
}  // namespace rendertest
