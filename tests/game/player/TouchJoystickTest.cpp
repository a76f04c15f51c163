// The floating joystick's copies on a screen-overlay canvas at one layout unit per
// pixel (a 1280 x 720 screen and reference), so the numbers read as pixels.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/player/TouchJoystickVisuals.h"
#include "support/EngineFixture.h"

namespace {

using aimwell::TouchJoystickVisuals;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// Builds a new ring on each call, because the joystick takes a function, not an object, as its
// template. The handle is the ring's first child, which a spawn insists on.
GameObject* GoodTemplate() {
  engine::Image* background = engine::ui::CreateImage("Ring", nullptr, engine::Color::White());
  background->rectTransform()->SetSize({240, 240});
  engine::ui::CreateImage("Handle", background->gameObject(), engine::Color::White())
      ->rectTransform()
      ->SetSize({100, 100});
  return background->gameObject();
}

// The handle is there, but it is not the first child.
GameObject* HandleNotFirstTemplate() {
  // Two children, with the handle second: a lookup by name would still find it, so a spawn that
  // fails on this template shows that position counts.
  RectTransform* background = engine::ui::CreateUiObject("Ring");
  GameObject::Create("Plain", background->gameObject());
  engine::ui::CreateUiObject("Handle", background->gameObject());
  return background->gameObject();
}

class TouchJoystickTest : public testsupport::EngineTest {
 protected:
  // The tests never set spawnParent, so the first one can check that the component took its own
  // layer. The step gives the component one frame before a test spawns anything.
  TouchJoystickTest() {
    engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
    canvas->referenceResolution = {1280, 720};  // the default screen: one unit per pixel
    layer = engine::ui::CreateUiObject("JoystickLayer", canvas->gameObject());
    layer->Stretch();
    joystick = layer->gameObject()->AddComponent<TouchJoystickVisuals>();
    joystick->leftJoystickTemplate = GoodTemplate;
    host.Step();
  }

  // Averages two opposite corners, so the result is the centre whatever the pivot or anchors are.
  // For a 240 wide ring around (200, 300) the corners (80, 180) and (320, 420) give (200, 300).
  Vec2 ScreenCentreOf(const RectTransform* rt) const {
    Vec2 c[4];
    rt->GetScreenCorners(c);
    return (c[0] + c[2]) * 0.5f;
  }

  RectTransform* layer = nullptr;
  TouchJoystickVisuals* joystick = nullptr;
};

TEST_F(TouchJoystickTest, SpawnsCentredUnderTheFingerInsideTheSpawnParent) {
  EXPECT_EQ(joystick->spawnParent.get(), layer);
  joystick->SpawnJoystick({200, 300}, 3);
  ASSERT_TRUE(joystick->activeJoystick());
  EXPECT_EQ(joystick->activeJoystick()->parent(), layer->gameObject());
  EXPECT_EQ(joystick->activePointerId(), 3);
  const Vec2 centre = ScreenCentreOf(joystick->activeBackground());
  EXPECT_NEAR(centre.x, 200.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
  EXPECT_EQ(joystick->activeHandle()->anchoredPosition, Vec2(0.0f));
  EXPECT_EQ(joystick->activeBackground()->sizeDelta, Vec2(240, 240));  // local layout kept
}

// The finger's offset is first held to a length of 100, then scaled by 0.6. An offset of 200
// becomes 100 and then 60, while (80, 60) has length 100 already and becomes (48, 36). The limit
// of 100 is less than half the ring's width, which is 120.
TEST_F(TouchJoystickTest, HandleFollowsTheFingerWithinSixtyPercentOfTheRadius) {
  joystick->SpawnJoystick({400, 300}, 0);
  struct Case {
    Vec2 finger;
    Vec2 handle;
  };
  const Case cases[] = {
      {{440, 300}, {24, 0}},   // 40 px right
      {{600, 300}, {60, 0}},   // 200 px: held at the radius of 100
      {{400, 250}, {0, -30}},  // below
      {{480, 360}, {48, 36}},  // 100 px away at an angle: just on the radius
      {{400, 300}, {0, 0}},
  };
  // All cases move the same joystick without a new spawn, so the last one, back at the centre,
  // also shows that offsets do not add up from call to call.
  for (const Case& c : cases) {
    joystick->UpdateJoystickHandle(c.finger);
    EXPECT_NEAR(joystick->activeHandle()->anchoredPosition.x, c.handle.x, 1e-3f) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(joystick->activeHandle()->anchoredPosition.y, c.handle.y, 1e-3f) << c.finger.x << "," << c.finger.y;
  }
}

TEST_F(TouchJoystickTest, ASecondSpawnReplacesTheFirst) {
  joystick->SpawnJoystick({200, 300}, 0);
  // A Ref turns false once its object is destroyed, so it can be tested after the replacement,
  // where a raw pointer would dangle. Destruction waits for the end of the frame, hence the step
  // before the check.
  engine::Ref<GameObject> first = joystick->activeJoystick();
  joystick->SpawnJoystick({300, 200}, 1);
  host.Step();
  EXPECT_FALSE(first);
  ASSERT_TRUE(joystick->activeJoystick());
  EXPECT_EQ(layer->transform().childCount(), 1);
  EXPECT_EQ(joystick->activePointerId(), 1);
}

TEST_F(TouchJoystickTest, AFailedSpawnLogsAndLeavesNoJoystick) {
  joystick->SpawnJoystick({200, 300}, 0);
  engine::Ref<GameObject> shown = joystick->activeJoystick();
  // The template is swapped only after a good spawn, so the failing call has an old joystick to
  // remove as well as its own half-made copy.
  joystick->leftJoystickTemplate = HandleNotFirstTemplate;
  {
    engine::LogCapture log;
    joystick->SpawnJoystick({300, 200}, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TouchJoystickVisuals"));
  }
  EXPECT_EQ(joystick->activeJoystick(), nullptr);
  EXPECT_EQ(joystick->activeHandle(), nullptr);
  // The value -1 means that no pointer holds the joystick; finger ids start at 0, so 0 could not
  // serve for this.
  EXPECT_EQ(joystick->activePointerId(), -1);
  joystick->UpdateJoystickHandle({350, 200});  // nothing to move
  host.Step();
  EXPECT_FALSE(shown);
  EXPECT_EQ(layer->transform().childCount(), 0);  // the bad copy went too
}

TEST_F(TouchJoystickTest, WithoutATemplateNothingHappensAndDestroyIsHarmless) {
  // A missing template is a silent no-op, unlike a malformed one, which logs an error. The capture
  // starts before the spawn so that any line at all would be seen.
  joystick->leftJoystickTemplate = nullptr;
  engine::LogCapture log;
  joystick->SpawnJoystick({200, 300}, 0);
  joystick->DestroyJoystick();
  host.Step();
  EXPECT_EQ(joystick->activeJoystick(), nullptr);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(layer->transform().childCount(), 0);

  joystick->leftJoystickTemplate = GoodTemplate;
  joystick->SpawnJoystick({200, 300}, 0);
  joystick->DestroyJoystick();
  // The pointer id is reset at once, before the frame ends, while the object itself leaves the
  // layer only with the step below.
  EXPECT_EQ(joystick->activePointerId(), -1);
  host.Step();
  EXPECT_EQ(layer->transform().childCount(), 0);
}

}  // namespace
