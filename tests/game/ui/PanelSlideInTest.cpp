// A panel window slides into place when it opens, in real time (also while the game
// is paused), and rests again when it closes mid-way.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/ui/PanelSlideIn.h"
#include "support/EngineFixture.h"

namespace {

using aimwell::PanelSlideIn;
using engine::Vec2;

class PanelSlideInTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
    panel = engine::ui::CreateUiObject("Panel", canvas->gameObject())->gameObject();
    window = engine::ui::CreateUiObject("Window", panel);
    window->anchoredPosition = REST;
    slide = window->gameObject()->AddComponent<PanelSlideIn>();
    panel->SetActive(false);
    host.Step(1);
  }
  float Offset() const { return window->anchoredPosition.y - REST.y; }

  static constexpr Vec2 REST{10.0f, 20.0f};
  engine::GameObject* panel = nullptr;
  engine::RectTransform* window = nullptr;
  PanelSlideIn* slide = nullptr;
};

TEST_F(PanelSlideInTest, SlidesUpIntoPlaceInRealTimeEvenWhilePaused) {
  engine::Time::SetTimeScale(0.0f);  // the game is paused behind the panel
  panel->SetActive(true);
  EXPECT_FLOAT_EQ(Offset(), -PanelSlideIn::DEFAULT_DISTANCE);
  EXPECT_FLOAT_EQ(window->anchoredPosition.x, REST.x);

  float last = Offset();
  host.Step(3);  // 50 ms: under way, closer each frame, still below its place
  EXPECT_TRUE(slide->IsSliding());
  EXPECT_GT(Offset(), last);
  EXPECT_LT(Offset(), 0.0f);
  last = Offset();
  host.Step(2);
  EXPECT_GT(Offset(), last);

  host.StepSeconds(0.1f);  // past 150 ms: at rest, and it stays there
  EXPECT_FALSE(slide->IsSliding());
  EXPECT_FLOAT_EQ(Offset(), 0.0f);
  host.Step(5);
  EXPECT_FLOAT_EQ(Offset(), 0.0f);
}

TEST_F(PanelSlideInTest, ClosedMidWayItRestsAndSlidesAgainOnTheNextOpening) {
  panel->SetActive(true);
  host.Step(2);
  panel->SetActive(false);
  EXPECT_FLOAT_EQ(Offset(), 0.0f);
  EXPECT_FLOAT_EQ(window->anchoredPosition.x, REST.x);

  panel->SetActive(true);  // measured from its resting place, not from where it was
  EXPECT_FLOAT_EQ(Offset(), -PanelSlideIn::DEFAULT_DISTANCE);
  host.StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(Offset(), 0.0f);
}

}  // namespace
