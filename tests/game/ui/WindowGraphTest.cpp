#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/WindowGraph.h"
#include "support/EngineFixture.h"
#include "support/VectorMatchers.h"

using namespace engine;
using aimwell::WindowGraph;

namespace {
class WindowGraphTest : public testsupport::EngineTest {
 protected:
  WindowGraphTest() {
    Canvas* canvas = ui::CreateCanvas("Canvas");
    container = ui::CreateUiObject("GraphContainer", canvas->gameObject());
    container->SetSize({300, 180});
    graph = container->gameObject()->AddComponent<WindowGraph>();
    graph->graphContainer = container;
  }

  RectTransform* Rt(std::size_t i) const { return graph->graphObjects[i]->GetComponent<RectTransform>(); }
  Vec2 Dot(std::size_t valueIndex) const { return Rt(valueIndex == 0 ? 0 : 3 * valueIndex - 1)->anchoredPosition; }
  std::string Label(std::size_t valueIndex) const {
    return graph->graphObjects[valueIndex == 0 ? 1 : 3 * valueIndex]->GetComponent<Text>()->text;
  }

  RectTransform* container = nullptr;
  WindowGraph* graph = nullptr;
};

using testsupport::ExpectNear;
}  // namespace

TEST_F(WindowGraphTest, ScoresDrawDotsLabelsAndLinesInTheirPlaces) {
  graph->ShowGraph(std::vector<float>{100, 200, 300}, false);
  ASSERT_EQ(graph->graphObjects.size(), 8u);  // dot, label; dot, label, line; dot, label, line
  const char* names[] = {"circle", "label", "circle", "label", "dotConnection", "circle", "label", "dotConnection"};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(graph->graphObjects[i]->name(), names[i]) << i;

  ExpectNear(Dot(0), {0, 50});  // T = 360
  ExpectNear(Dot(1), {150, 100});
  ExpectNear(Dot(2), {300, 150});
  EXPECT_EQ(Label(0), "100");
  EXPECT_EQ(Label(2), "300");

  RectTransform* label = Rt(1);
  EXPECT_EQ(label->pivot, Vec2(0.5f, 0.0f));
  ExpectNear(label->anchoredPosition, {0, 75});  // 25 above the dot centre
  ExpectNear(label->size(), {36, 30});
  EXPECT_TRUE(label->GetComponent<Text>()->resizeTextForBestFit);
  EXPECT_EQ(label->GetComponent<Text>()->alignment, TextAnchor::LowerCenter);

  RectTransform* line = Rt(4);
  ExpectNear(line->anchoredPosition, {0, 50});
  EXPECT_NEAR(line->size().x, 158.1139f, 1e-2f);
  EXPECT_NEAR(line->size().y, 3.0f, 1e-4f);
  EXPECT_NEAR(line->localRotationZ, 18.4349f, 1e-2f);
  EXPECT_EQ(line->pivot, Vec2(0.0f, 0.5f));
  EXPECT_EQ(line->anchorMin, Vec2(0.0f, 0.0f));
  // Lines are drawn behind everything in the container.
  EXPECT_EQ(Rt(7)->GetSiblingIndex(), 0);
  EXPECT_EQ(Rt(4)->GetSiblingIndex(), 1);
}

TEST_F(WindowGraphTest, ElementsTakeTheirPictureColoursAndSizes) {
  graph->circleSprite = Sprite::Circle(16);
  graph->dotColor = {1, 0, 0, 1};
  graph->lineColor = {0, 1, 0, 0.5f};
  graph->labelColor = {0, 0, 1, 1};
  graph->dotSize = 12;
  graph->lineThickness = 5;
  graph->labelOffset = 4;
  graph->fixedLabelHeight = 22;
  graph->minFontSize = 8;
  graph->maxFontSize = 18;
  graph->ShowGraph(std::vector<float>{10, 20}, false);
  ASSERT_EQ(graph->graphObjects.size(), 5u);

  const auto* dot = graph->graphObjects[0]->GetComponent<Image>();
  EXPECT_EQ(dot->sprite.get(), graph->circleSprite.get());
  EXPECT_EQ(dot->color, graph->dotColor);
  ExpectNear(Rt(0)->size(), {12, 12});
  EXPECT_EQ(Rt(0)->pivot, Vec2(0.5f, 0.5f));
  ExpectNear(Dot(0), {0, 75});     // T = 24
  ExpectNear(Dot(1), {300, 150});  // the last value on the right edge

  const auto* label = graph->graphObjects[1]->GetComponent<Text>();
  EXPECT_EQ(label->color, graph->labelColor);
  EXPECT_EQ(label->resizeTextMinSize, 8);
  EXPECT_EQ(label->resizeTextMaxSize, 18);
  ExpectNear(Rt(1)->anchoredPosition, {0, 75 + 6 + 4});
  ExpectNear(Rt(1)->size(), {36, 22});

  const auto* line = graph->graphObjects[4]->GetComponent<Image>();
  EXPECT_EQ(line->sprite, nullptr);
  EXPECT_EQ(line->color, graph->lineColor);
  EXPECT_NEAR(Rt(4)->size().y, 5.0f, 1e-4f);
}

TEST_F(WindowGraphTest, VerticalScaleRules) {
  struct Case {
    std::vector<float> values;
    bool percent;
    std::vector<float> ys;  // expected dot heights in a 180-high area
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      // A negative value takes the bottom down to 1.2 times it, so every dot stays inside.
      {{-50, 100}, false, {10, 160}, {"-50", "100"}},                    // from -60 to 120
      {{-50, -10}, false, {10, 50}, {"-50", "-10"}},                     // largest not above 0: T = 120
      {{-1000, 0, 1000}, false, {15, 90, 165}, {"-1000", "0", "1000"}},  // -1200 to 1200
      {{100, 200, 300}, false, {50, 100, 150}, {"100", "200", "300"}},   // none negative: from 0
      {{0, 0, 0}, false, {0, 0, 0}, {"0", "0", "0"}},
      {{50, 100}, true, {90, 180}, {"50.0%", "100.0%"}},          // T = 100 for percentages
      {{33.333336f, 120}, true, {60, 216}, {"33.3%", "120.0%"}},  // not clamped above the top
      {{2.5f, 3.5f, -2.5f}, false, {}, {"2", "4", "-2"}},         // ties to even
      // The int limits, which a float cannot hold exactly, label as the limits.
      {{2147483647.0f, -2147483648.0f}, false, {}, {"2147483647", "-2147483648"}},
  };
  for (const Case& c : cases) {
    graph->ShowGraph(c.values, c.percent);
    ASSERT_EQ(graph->graphObjects.size(), 3 * c.values.size() - 1);
    for (std::size_t i = 0; i < c.ys.size(); ++i) EXPECT_NEAR(Dot(i).y, c.ys[i], 1e-2f) << c.values[0];
    for (std::size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(Label(i), c.labels[i]);
  }
}

TEST_F(WindowGraphTest, OneValueSitsInTheMiddleWithoutALine) {
  graph->ShowGraph(std::vector<float>{500}, false);
  ASSERT_EQ(graph->graphObjects.size(), 2u);
  ExpectNear(Dot(0), {150, 150});                   // T = 600
  ExpectNear(Rt(1)->anchoredPosition, {150, 175});  // its label right above it
}

TEST_F(WindowGraphTest, EqualAndCoincidentDotsGiveFlatAndEmptyLines) {
  graph->ShowGraph(std::vector<float>{40, 40}, false);
  EXPECT_NEAR(Rt(4)->localRotationZ, 0.0f, 1e-4f);
  EXPECT_NEAR(Rt(4)->size().x, 300.0f, 1e-3f);
  container->SetSize({0, 180});  // both dots on the same spot
  graph->ShowGraph(std::vector<float>{40, 40}, false);
  EXPECT_NEAR(Rt(4)->size().x, 0.0f, 1e-6f);
  EXPECT_NEAR(Rt(4)->localRotationZ, 0.0f, 1e-6f);
}

TEST_F(WindowGraphTest, EachCallReplacesTheDrawingAndEmptyClearsIt) {
  graph->ShowGraph(std::vector<float>{1, 2, 3, 4}, false);
  graph->ShowGraph(std::vector<float>{5, 6}, true);
  host.Step();
  EXPECT_EQ(graph->graphObjects.size(), 5u);
  EXPECT_EQ(container->transform().childCount(), 5);
  graph->ShowGraph(nullptr, false);
  host.Step();
  EXPECT_TRUE(graph->graphObjects.empty());
  EXPECT_EQ(container->transform().childCount(), 0);
  graph->ShowGraph(std::vector<float>{}, false);
  EXPECT_TRUE(graph->graphObjects.empty());
  // Without a plot area the old drawing still goes and nothing new is drawn.
  graph->ShowGraph(std::vector<float>{1, 2}, false);
  graph->graphContainer = nullptr;
  graph->ShowGraph(std::vector<float>{3, 4, 5}, false);
  host.Step();
  EXPECT_TRUE(graph->graphObjects.empty());
  EXPECT_EQ(container->transform().childCount(), 0);
}

TEST(NumberFormatTest, IntegersAndFixedPointWithTheLocaleSeparator) {
  EXPECT_EQ(aimwell::FormatInt(-50), "-50");
  EXPECT_EQ(aimwell::FormatInt(0), "0");
  EXPECT_EQ(aimwell::FormatFixed(66.666664f, 1, '.'), "66.7");
  EXPECT_EQ(aimwell::FormatFixed(0.0f, 1, '.'), "0.0");
  EXPECT_EQ(aimwell::FormatFixed(100.0f, 1, '.'), "100.0");
  EXPECT_EQ(aimwell::FormatFixed(1.5f, 2, ','), "1,50");
  EXPECT_EQ(aimwell::FormatFixed(33.333336f, 1, ','), "33,3");
  EXPECT_EQ(aimwell::CurrentDecimalSeparator(), '.');  // the C locale
  EXPECT_EQ(aimwell::FormatF1(2.0f / 3.0f * 100.0f), "66.7");
  EXPECT_EQ(aimwell::FormatF2(0.5f), "0.50");
  // Exact halves round away from zero; values just off a half round to the nearer side.
  EXPECT_EQ(aimwell::FormatFixed(0.25f, 1, '.'), "0.3");
  EXPECT_EQ(aimwell::FormatFixed(-0.25f, 1, '.'), "-0.3");
  EXPECT_EQ(aimwell::FormatFixed(99.95f, 1, '.'), "99.9");  // 99.95f is just below 99.95
  EXPECT_EQ(aimwell::FormatFixed(0.15f, 1, '.'), "0.2");    // 0.15f is just above 0.15
  EXPECT_EQ(aimwell::FormatFixed(9.5f, 0, '.'), "10");
  EXPECT_EQ(aimwell::FormatFixed(0.125f, 2, ','), "0,13");
}

TEST(NumberFormatTest, InPlaceTextsHoldTheWholeNumber) {
  // A tie that carries into a new leading digit, after the sign.
  EXPECT_EQ(aimwell::FixedText(-9.5f, 0, '.').view(), "-10");
  EXPECT_EQ(aimwell::FixedText(99.95f, 2, ',').view(), "99,95");
  // The largest float with the most decimals still fits: 39 digits, point, 9 decimals.
  const aimwell::NumberText largest = aimwell::FixedText(-3.4028235e38f, 9, '.');
  EXPECT_EQ(largest.length, 1u + 39u + 1u + 9u);
  EXPECT_EQ(largest.view().substr(0, 5), "-3402");
  EXPECT_EQ(largest.view().substr(largest.length - 10), ".000000000");
  EXPECT_EQ(aimwell::IntText(-9223372036854775807LL - 1).view(), "-9223372036854775808");
}
