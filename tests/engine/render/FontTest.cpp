// Text measurement and layout of the default font (FreeType, no GL needed).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/render/Draw2D.h"

namespace {

using namespace engine;

// Checks how the font measures text and turns it into quads, by reading the DrawList2D that Layout
// fills; nothing is drawn. BoundsOf reduces a list to one box for the alignment, stacking and
// rotation tests, with y running upwards. The atlas tests compare sprite pointers to see which
// atlas a glyph came from, and read an atlas's version around a layout to see whether it was
// altered.
struct Bounds {
  // Starts inside out, so the first corner sets both ends. An empty list leaves it that way, with
  // a negative size.
  Vec2 min{1e9f};
  Vec2 max{-1e9f};
  Vec2 size() const { return max - min; }
  Vec2 centre() const { return (min + max) * 0.5f; }
};

// Takes all four corners of a quad, not two opposite ones, so the box is also right for rotated
// text.
Bounds BoundsOf(const DrawList2D& list) {
  Bounds b;
  for (const Quad2D& q : list.quads())
    for (const Vec2& c : q.corners) {
      b.min = glm::min(b.min, c);
      b.max = glm::max(b.max, c);
    }
  return b;
}

class FontTest : public ::testing::Test {
 protected:
  std::shared_ptr<Font> font = Font::Default();
};

TEST_F(FontTest, MeasureGrowsWithTextAndSize) {
  const float size = 32.0f;
  EXPECT_GT(font->Measure("WWWW", size).x, font->Measure("iiii", size).x);
  EXPECT_GT(font->Measure("Score 1000", size).x, font->Measure("Score 10", size).x);
  EXPECT_NEAR(font->Measure("Accuracy", 48.0f).x, 2.0f * font->Measure("Accuracy", 24.0f).x, 0.5f);
  EXPECT_FLOAT_EQ(font->Measure("Hits", size).y, font->LineHeight(size));
  EXPECT_GT(font->LineHeight(size), size) << "a line is taller than the em (ascent, descent and gap)";
  EXPECT_LT(font->LineHeight(size), 1.5f * size);
}

TEST_F(FontTest, MultiLineTextMeasuresItsWidestLine) {
  const float size = 20.0f;
  const Vec2 both = font->Measure("short\na much longer line", size);
  EXPECT_FLOAT_EQ(both.x, font->Measure("a much longer line", size).x);
  EXPECT_FLOAT_EQ(both.y, 2.0f * font->LineHeight(size));
  // The empty line in the middle counts, which makes three lines.
  EXPECT_FLOAT_EQ(font->Measure("a\n\nb", size).y, 3.0f * font->LineHeight(size));
}

struct FitCase {
  const char* text;
  float width, height, minSize, maxSize;
};

// Tests the answer from both sides: the returned size must fit the box, and one size larger must
// overflow it in width or height. At the maximum there is no larger size to try, so the second
// half is skipped.
TEST_F(FontTest, BestFitSizeIsTheLargestWholeSizeThatFits) {
  const FitCase cases[] = {
      {"Final score: 12345", 300.0f, 60.0f, 10.0f, 80.0f},  // the width limits
      {"OK", 400.0f, 40.0f, 10.0f, 200.0f},                 // the height limits
      {"Two\nlines", 400.0f, 100.0f, 8.0f, 120.0f},
      {"tiny", 1000.0f, 1000.0f, 10.0f, 30.0f},  // the maximum limits
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.text);
    const float size = font->BestFitSize(c.text, c.width, c.height, c.minSize, c.maxSize);
    EXPECT_GE(size, c.minSize);
    EXPECT_LE(size, c.maxSize);
    EXPECT_EQ(size, std::floor(size));
    const Vec2 m = font->Measure(c.text, size);
    EXPECT_LE(m.x, c.width);
    EXPECT_LE(m.y, c.height);
    if (size < c.maxSize) {
      const Vec2 bigger = font->Measure(c.text, size + 1.0f);
      EXPECT_TRUE(bigger.x > c.width || bigger.y > c.height) << "size " << size + 1 << " would fit too";
    }
  }
  // Nothing fits: the minimum.
  EXPECT_EQ(font->BestFitSize("far too long for this box", 20.0f, 5.0f, 12.0f, 40.0f), 12.0f);
}

// Splits an anchor into its two axes so that the test can check each on its own.
struct AlignCase {
  TextAnchor anchor;
  int horizontal;  // -1 left, 0 centre, 1 right
  int vertical;    // 1 top, 0 middle, -1 bottom
};

TEST_F(FontTest, LayoutAlignsTheBlockInItsBox) {
  const AlignCase cases[] = {
      {TextAnchor::UpperLeft, -1, 1},  {TextAnchor::UpperCenter, 0, 1},  {TextAnchor::UpperRight, 1, 1},
      {TextAnchor::MiddleLeft, -1, 0}, {TextAnchor::MiddleCenter, 0, 0}, {TextAnchor::MiddleRight, 1, 0},
      {TextAnchor::LowerLeft, -1, -1}, {TextAnchor::LowerCenter, 0, -1}, {TextAnchor::LowerRight, 1, -1},
  };
  const Vec2 boxMin(100, 200), boxMax(500, 400);
  const float size = 30.0f;
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    DrawList2D list;
    font->Layout("Hello", size, boxMin, boxMax, c.anchor, Color::White(), 0.0f, Vec2(0), list);
    // One quad for each letter of "Hello".
    ASSERT_EQ(list.size(), 5u);
    const Bounds b = BoundsOf(list);
    EXPECT_GE(b.min.x, boxMin.x);
    EXPECT_LE(b.max.x, boxMax.x);
    EXPECT_GE(b.min.y, boxMin.y);
    EXPECT_LE(b.max.y, boxMax.y);
    // At size 30 this is 10.5 pixels, small beside the 400 by 200 box, so text aligned to the
    // wrong edge cannot pass.
    const float slack = 0.35f * size;  // side bearings, the line gap and the descent
    if (c.horizontal < 0) {
      EXPECT_LT(b.min.x - boxMin.x, slack);
    }
    if (c.horizontal > 0) {
      EXPECT_LT(boxMax.x - b.max.x, slack);
    }
    if (c.horizontal == 0) {
      EXPECT_NEAR(b.centre().x, (boxMin.x + boxMax.x) * 0.5f, slack);
    }
    if (c.vertical > 0) {
      // y runs up, so the top edge of the box is boxMax.y.
      EXPECT_LT(boxMax.y - b.max.y, slack);
    }
    if (c.vertical < 0) {
      EXPECT_LT(b.min.y - boxMin.y, slack);
    }
    if (c.vertical == 0) {
      EXPECT_NEAR(b.centre().y, (boxMin.y + boxMax.y) * 0.5f, slack);
    }
    for (const Quad2D& q : list.quads()) {
      ASSERT_NE(q.sprite, nullptr);
      EXPECT_TRUE(q.sprite->alphaOnly);
      EXPECT_LT(q.uv0.x, q.uv1.x);
      EXPECT_LT(q.uv0.y, q.uv1.y) << "v runs up: the glyph's bottom has the smaller v";
    }
  }
}

// Large text is the large atlas scaled; small text comes from an atlas made for its
// whole pixel size, drawn one texel to a pixel on whole pixels, made once and reused.
TEST_F(FontTest, SmallTextHasAnAtlasOfItsOwnSize) {
  // Anchored lower left, so the text starts at the given point. The box of 200 by 60 is ample for
  // three letters.
  const auto layout = [&](float size, Vec2 at) {
    DrawList2D list;
    font->Layout("Hil", size, at, at + Vec2(200.0f, 60.0f), TextAnchor::LowerLeft, Color::White(), 0.0f, Vec2(0), list);
    return list;
  };
  EXPECT_EQ(layout(48.0f, Vec2(0)).quads().front().sprite, &font->atlas());
  // The fractional origin is deliberate input: from a whole one, the glyphs could land on whole
  // pixels without any rounding.
  const DrawList2D small = layout(12.0f, Vec2(10.3f, 20.6f));
  ASSERT_EQ(small.size(), 3u);
  const Sprite* strike = small.quads().front().sprite;
  ASSERT_NE(strike, &font->atlas());
  for (const Quad2D& q : small.quads()) {
    EXPECT_EQ(q.sprite, strike);
    // Corners 0, 1 and 2 are bottom left, bottom right and top right. The uv span times the atlas
    // size is the glyph's size in texels, which must equal its size in pixels.
    const float w = q.corners[1].x - q.corners[0].x, h = q.corners[2].y - q.corners[1].y;
    EXPECT_NEAR(w, (q.uv1.x - q.uv0.x) * static_cast<float>(strike->width), 1e-3f) << "one texel to a pixel";
    EXPECT_NEAR(h, (q.uv1.y - q.uv0.y) * static_cast<float>(strike->height), 1e-3f);
    EXPECT_FLOAT_EQ(q.corners[0].x, std::round(q.corners[0].x)) << "on whole pixels";
    EXPECT_FLOAT_EQ(q.corners[0].y, std::round(q.corners[0].y));
  }
  // The last glyph's right edge may pass the measured width by 1.5 pixels, which leaves room for
  // the rounding to whole pixels.
  EXPECT_LT(small.quads().back().corners[1].x, 10.3f + font->Measure("Hil", 12.0f).x + 1.5f) << "spaced as measured";
  const std::uint64_t version = strike->version;
  // 12.2 shares the atlas made for 12, and as its three letters are already there the version must
  // stay the same. Size 13 below gets another atlas.
  const DrawList2D again = layout(12.2f, Vec2(40.0f));
  EXPECT_EQ(again.quads().front().sprite, strike) << "the same whole size reuses its atlas";
  EXPECT_EQ(strike->version, version);
  EXPECT_NE(layout(13.0f, Vec2(0)).quads().front().sprite, strike);
}

TEST_F(FontTest, LinesStackDownwardsAndCentreOnTheirOwn) {
  DrawList2D list;
  font->Layout("WWWW\ni", 20.0f, Vec2(0), Vec2(400, 200), TextAnchor::UpperCenter, Color::White(), 0.0f, Vec2(0), list);
  ASSERT_EQ(list.size(), 5u);
  const Quad2D& i = list.quads().back();
  // Quads come in text order, so the first four are the W's and the last is the "i".
  const Bounds first = [&] {
    DrawList2D w;
    for (std::size_t k = 0; k < 4; ++k) w.Add(list.quads()[k]);
    return BoundsOf(w);
  }();
  EXPECT_LT(i.corners[2].y, first.min.y) << "the second line is below the first";
  // 200 is the middle of the 400 wide box. An "i" lined up with the left edge of the W's would lie
  // well to the left of it.
  EXPECT_NEAR((i.corners[0].x + i.corners[1].x) * 0.5f, 200.0f, 4.0f);
}

TEST_F(FontTest, RotationTurnsTheLayoutAboutThePivot) {
  // The pivot is also the centre of the box, (200 + 400) / 2 and (280 + 320) / 2, so a quarter
  // turn keeps the text centred there and swaps its width and height.
  const Vec2 pivot(300, 300);
  DrawList2D flat, turned;
  font->Layout("Rotated", 24.0f, Vec2(200, 280), Vec2(400, 320), TextAnchor::MiddleCenter, Color::White(), 0.0f, pivot,
               flat);
  font->Layout("Rotated", 24.0f, Vec2(200, 280), Vec2(400, 320), TextAnchor::MiddleCenter, Color::White(), 90.0f, pivot,
               turned);
  const Bounds a = BoundsOf(flat), b = BoundsOf(turned);
  EXPECT_NEAR(b.size().x, a.size().y, 0.5f);
  EXPECT_NEAR(b.size().y, a.size().x, 0.5f);
  // Counter-clockwise: the text's start (left) ends up at the bottom.
  const Vec2 firstGlyph = turned.quads().front().corners[0];
  // The swapped sizes would look the same for a clockwise turn; only the position of the first
  // glyph tells the direction.
  EXPECT_LT(firstGlyph.y, pivot.y);
}

TEST_F(FontTest, CharactersBeyondAsciiAreRasterisedOnceOnDemand) {
  DrawList2D list;
  // The version changes only if the sharp s is new to this font, so nothing laid out on it earlier
  // may contain that character.
  const std::uint64_t before = font->atlas().version;
  font->Layout("\xc3\x9f", 20.0f, Vec2(0), Vec2(100), TextAnchor::UpperLeft, Color::White(), 0.0f, Vec2(0), list);
  // The two bytes are one UTF-8 character, hence one quad.
  ASSERT_EQ(list.size(), 1u) << "the German sharp s gets a glyph";
  const std::uint64_t after = font->atlas().version;
  EXPECT_NE(after, before);
  list.Clear();
  font->Layout("\xc3\x9f\xc3\x9f", 20.0f, Vec2(0), Vec2(100), TextAnchor::UpperLeft, Color::White(), 0.0f, Vec2(0),
               list);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(font->atlas().version, after) << "laying out known glyphs changes nothing";
}

// A character the font lacks shows as '?'; bytes that are not UTF-8 show as the
// replacement character U+FFFD, and reading never runs past the text.
TEST_F(FontTest, UnknownAndMalformedCharactersStillShow) {
  const float size = 20.0f;
  // Widths serve as fingerprints here: a character that measures like "?" or like U+FFFD is taken
  // to be shown as that glyph.
  const float question = font->Measure("?", size).x;
  const float replacement = font->Measure("\xef\xbf\xbd", size).x;
  // These bytes are well-formed UTF-8 for U+FFFF, so the fallback is "?" and not the replacement
  // character.
  EXPECT_FLOAT_EQ(font->Measure("\xef\xbf\xbf", size).x, question) << "a non-character the font lacks";
  EXPECT_FLOAT_EQ(font->Measure("\xff", size).x, replacement) << "a byte that is not UTF-8";
  EXPECT_FLOAT_EQ(font->Measure("\x82", size).x, replacement) << "a stray continuation byte";
  // E2 82 opens a three-byte sequence whose last byte is absent, so decoding has to stop at the
  // end of the string and still show something.
  EXPECT_GT(font->Measure("ab\xe2\x82", size).x, font->Measure("ab", size).x) << "a truncated sequence";
  DrawList2D list;
  font->Layout("\xff", size, Vec2(0), Vec2(100), TextAnchor::UpperLeft, Color::White(), 0.0f, Vec2(0), list);
  EXPECT_EQ(list.size(), 1u);
}

TEST(FontLoad, MissingOrCorruptFilesAreErrors) {
  EXPECT_FALSE(Font::Load("/nonexistent/font.ttf"));
  const std::string junk = ::testing::TempDir() + "junk.ttf";
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // opens the file.
  std::ofstream(junk) << "not a font at all";
  auto loaded = Font::Load(junk);
  EXPECT_FALSE(loaded);
  // The error must name the path that failed.
  EXPECT_NE(loaded.error().find(junk), std::string::npos);
  std::remove(junk.c_str());
}

TEST(FontLoad, TheShippedFontLoads) {
  // The path is built from the source directory, so the test does not depend on the working
  // directory.
  auto shipped = Font::Load(std::string(AIMWELL_SOURCE_DIR) + "/assets/fonts/DejaVuSans.ttf");
  ASSERT_TRUE(shipped) << shipped.error();
  EXPECT_GT(shipped.value()->Measure("Aimwell", 32.0f).x, 0.0f);
}

}  // namespace
