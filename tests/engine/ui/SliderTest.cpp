// Slider: value clamped into its range (rounded with whole numbers), change
// handlers raised once per change and never for an equal value, pointer presses
// and drags along the track, and the fill and handle following the value.
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

class SliderTest : public uitest::PointerTest {
 protected:
  void SetUp() override {
    PointerTest::SetUp();
    // A 400 x 40 track from x = 100 to 500, centred at y = 200.
    auto* rt = MakeRect("slider", canvas->gameObject(), {0, 0}, {0, .5f}, {100, 200}, {400, 40});
    AddImage(rt, Color::White());
    fill = MakeRect("fill", rt->gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0});
    fill->Stretch();
    handle = MakeRect("handle", rt->gameObject(), {0, 0}, {.5f, .5f}, {0, 0}, {20, 0});
    slider = rt->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
  }

  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, SetValueClampsAndNotifiesOnlyOnChange) {
  struct Case {
    float min, max;
    bool whole;
    float set;
    float expected;
    bool notifies;
  };
  // Applied in order to the same slider.
  const Case cases[] = {
      {0, 1, false, 0.5f, 0.5f, true},  {0, 1, false, 0.5f, 0.5f, false},  // equal: silent
      {0, 1, false, 2.0f, 1.0f, true},  {0, 1, false, 7.0f, 1.0f, false},  // clamps to the same end
      {0, 1, false, -1.0f, 0.0f, true}, {1, 10, true, 3.6f, 4.0f, true},   // whole numbers round
      {1, 10, true, 4.2f, 4.0f, false}, {0.1f, 1, false, 0.0f, 0.1f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set << " in " << c.min << ".." << c.max);
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    changes.clear();
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
    if (c.notifies)
      EXPECT_EQ(changes, std::vector<float>{c.expected});
    else
      EXPECT_TRUE(changes.empty());
  }
}

TEST_F(SliderTest, RangeChangesReclampTheValueAndSilentSetsRaiseNothing) {
  slider->SetValueWithoutNotify(0.75f);
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  slider->minValue = 1.0f;
  slider->maxValue = 10.0f;
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);  // read within the new range
  slider->SetValue(1.0f);                  // equal to what it shows
  slider->SetValue(5.0f);
  EXPECT_EQ(changes, std::vector<float>{5.0f});
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 4.0f / 9.0f);
}

TEST_F(SliderTest, PressingAndDraggingAlongTheTrackSetsTheValue) {
  slider->minValue = 0.0f;
  slider->maxValue = 100.0f;
  Mouse({200, 200}, true);  // a quarter along
  EXPECT_FLOAT_EQ(slider->value(), 25.0f);
  Mouse({400, 210}, true);
  EXPECT_FLOAT_EQ(slider->value(), 75.0f);
  Mouse({900, 210}, true);  // beyond the end
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);
  Mouse({950, 210}, true);  // still at the end: no change raised
  Mouse({950, 210}, false);
  EXPECT_EQ(changes, (std::vector<float>{25.0f, 75.0f, 100.0f}));
  Mouse({300, 200}, false);  // moving without a press does nothing
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);

  slider->interactable = false;
  Mouse({300, 200}, true);
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(fill->rect().width, 100.0f);
  Vec2 c[4];
  handle->GetScreenCorners(c);
  EXPECT_FLOAT_EQ((c[0].x + c[1].x) * 0.5f, 200.0f);
  // A range changed from outside shows on the next frame.
  slider->maxValue = 0.5f;
  host.Step();
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);
}

}  // namespace
