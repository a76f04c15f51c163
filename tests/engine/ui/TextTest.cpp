// Text: best-fit sizing between its bounds, layout in the rectangle on screen
// (scaled by the canvas, rotated with the chain), and the glyph cache that lays
// the text out again only when something it depends on changes.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

/// Monospace metrics (a glyph is half the size wide and the size high) that
/// remember each layout request.
class RecordingFont : public Font {
 public:
  struct Call {
    std::string text;
    float size;
    Vec2 min, max;
    float degrees;
  };
  mutable std::vector<Call> calls;

  Vec2 Measure(std::string_view text, float size) const override {
    return {static_cast<float>(text.size()) * size * 0.5f, size};
  }
  float LineHeight(float size) const override { return size; }
  void Layout(std::string_view text, float size, Vec2 min, Vec2 max, TextAnchor, Color color, float degrees, Vec2,
              DrawList2D& out) const override {
    calls.push_back({std::string(text), size, min, max, degrees});
    for (std::size_t i = 0; i < text.size(); ++i) {
      float x = min.x + static_cast<float>(i) * size * 0.5f;
      out.AddRect({x, min.y}, {x + size * 0.5f, min.y + size}, color, &_atlas);
    }
  }
  float BestFitSize(std::string_view text, float width, float height, float minSize, float maxSize) const override {
    float best = minSize;
    for (float s = minSize; s <= maxSize; s += 1.0f) {
      Vec2 m = Measure(text, s);
      if (m.x <= width && m.y <= height) best = s;
    }
    return best;
  }
  const Sprite& atlas() const override { return _atlas; }

 private:
  Sprite _atlas;
};

class TextTest : public uitest::UiTest {
 protected:
  Text* MakeText(const std::string& s, Vec2 size) {
    if (!canvas) canvas = MakeCanvas();
    auto* rt = MakeRect("text", canvas->gameObject(), {0, 0}, {0, 0}, {100, 100}, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = s;
    return t;
  }
  Canvas* canvas = nullptr;
};

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFitsBetweenTheBounds) {
  ASSERT_TRUE(Font::Default()) << "no default font";
  struct Case {
    const char* text;
    Vec2 box;
    int min, max;
  };
  const Case cases[] = {
      {"100", {36, 30}, 10, 20},  // a graph label
      {"12345.6%", {120, 30}, 10, 40},
      {"Final Score: 333", {2000, 400}, 10, 40},           // roomy: the largest
      {"A long label that cannot fit", {30, 10}, 10, 20},  // cramped: the smallest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Text* t = MakeText(c.text, c.box);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = c.min;
    t->resizeTextMaxSize = c.max;
    float size = t->shownFontSize();
    EXPECT_GE(size, static_cast<float>(c.min));
    EXPECT_LE(size, static_cast<float>(c.max));
    EXPECT_EQ(size, std::floor(size));  // whole sizes
    Vec2 m = t->font->Measure(c.text, size);
    if (size > static_cast<float>(c.min)) {
      EXPECT_TRUE(m.x <= c.box.x && m.y <= c.box.y);
    }
    if (size < static_cast<float>(c.max)) {
      Vec2 bigger = t->font->Measure(c.text, size + 1.0f);
      EXPECT_TRUE(bigger.x > c.box.x || bigger.y > c.box.y);
    }
  }
  Text* roomy = MakeText("Hi", {2000, 400});
  roomy->fontSize = 17;
  EXPECT_EQ(roomy->shownFontSize(), 17.0f);  // best fit off: the set size
}

TEST_F(TextTest, TheDefaultFontDrawsGlyphsInsideTheRectangle) {
  ASSERT_TRUE(Font::Default()) << "no default font";
  Text* t = MakeText("Kill Points: 0", {400, 60});
  t->fontSize = 32;
  t->alignment = TextAnchor::MiddleCenter;
  const DrawList2D& list = Draw();
  ASSERT_GT(list.size(), 5u);
  for (const Quad2D& q : list.quads())
    for (Vec2 p : q.corners) {
      EXPECT_GE(p.x, 100.0f - 1.0f);
      EXPECT_LE(p.x, 500.0f + 1.0f);
      EXPECT_GE(p.y, 100.0f - 1.0f);
      EXPECT_LE(p.y, 160.0f + 1.0f);
    }
}

TEST_F(TextTest, GlyphsAreLaidOutAgainOnlyWhenTheirInputsChange) {
  auto font = std::make_shared<RecordingFont>();
  Text* t = MakeText("60", {200, 50});
  t->font = font;
  t->fontSize = 30;
  auto* rt = t->rectTransform();

  struct Step {
    const char* name;
    std::function<void()> change;
    bool relayout;
  };
  const Step steps[] = {
      {"first draw", [] {}, true},
      {"steady", [] {}, false},
      {"same text assigned again", [&] { t->text = "60"; }, false},
      {"new text", [&] { t->text = "59"; }, true},
      {"colour", [&] { t->color = Color::Red(); }, true},
      {"size", [&] { t->fontSize = 20; }, true},
      {"moved", [&] { rt->anchoredPosition += Vec2(5, 0); }, true},
      {"steady after move", [] {}, false},
      {"alignment", [&] { t->alignment = TextAnchor::LowerRight; }, true},
  };
  std::size_t expected = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    const DrawList2D& list = Draw();
    if (s.relayout) ++expected;
    EXPECT_EQ(font->calls.size(), expected);
    EXPECT_EQ(list.size(), t->text.size());  // cached quads are drawn every time
  }
  EXPECT_EQ(font->calls.back().text, "59");
}

TEST_F(TextTest, LayoutUsesScreenPixelsOfTheScaledAndRotatedRectangle) {
  SetScreen(1280, 720);  // canvas scale 2/3
  auto font = std::make_shared<RecordingFont>();
  Text* t = MakeText("ab", {300, 60});
  t->font = font;
  t->fontSize = 30;
  Draw();
  ASSERT_EQ(font->calls.size(), 1u);
  const float s = 2.0f / 3.0f;
  EXPECT_NEAR(font->calls[0].size, 30 * s, 1e-4f);
  uitest::ExpectNear(font->calls[0].min, Vec2(100, 100) * s);
  uitest::ExpectNear(font->calls[0].max, Vec2(400, 160) * s);

  t->rectTransform()->localRotationZ = 45.0f;
  Draw();
  ASSERT_EQ(font->calls.size(), 2u);
  EXPECT_NEAR(font->calls[1].degrees, 45.0f, 1e-4f);
  // The box keeps its size on screen; it turns about the pivot (its bottom-left corner).
  uitest::ExpectNear(font->calls[1].max - font->calls[1].min, Vec2(300, 60) * s);
  uitest::ExpectNear(font->calls[1].min, Vec2(100, 100) * s);
}

TEST_F(TextTest, EmptyTextOrAMissingFontDrawsNothing) {
  Text* t = MakeText("", {100, 40});
  EXPECT_TRUE(Draw().quads().empty());
  // Assigning a whole string: GCC 12 at -O3 misreads the in-place copy of
  // `text = "x"` (basic_string::_M_replace) as an overlapping memcpy (-Wrestrict).
  t->text = std::string("x");
  t->font = nullptr;
  EXPECT_TRUE(Draw().quads().empty());
  EXPECT_EQ(t->preferredSize(), Vec2(0.0f));
}

}  // namespace
