// Screen point to local point conversion without a camera: relative to the pivot,
// in the element's own units, undoing the rotation and scale of the whole chain.
#include "UiTestSupport.h"

using namespace engine;
using uitest::ExpectNear;

namespace {

// Places rectangles at the screen centre with known pivots, turns and scales, then checks
// RectTransform's static functions against points worked out by hand. A table test converts screen
// points to local ones and back; the others cover failing input and whether a turned rectangle
// contains a point.
class ScreenToLocalTest : public uitest::UiTest {};

TEST_F(ScreenToLocalTest, ConvertsThroughPivotRotationAndNestedScale) {
  struct Case {
    const char* name;
    int screenW, screenH;
    Vec2 pivot, position;
    float rotation;
    Vec2 parentScale;
    Vec2 screenPoint, local;
  };
  // Corner pivot: the pivot sits at (960 - 50, 540 - 50) = (910, 490), so (990, 520) is (80, 30)
  // from it. Parent scaled 2: the position of 10 becomes 20 pixels, the pivot is at (980, 540),
  // and the remaining (20, 20) pixels halve to (10, 10).
  const Case cases[] = {
      {"centre pivot", 1920, 1080, {.5f, .5f}, {0, 0}, 0, {1, 1}, {990, 520}, {30, -20}},
      {"corner pivot", 1920, 1080, {0, 0}, {-50, -50}, 0, {1, 1}, {990, 520}, {80, 30}},
      {"rotated 90", 1920, 1080, {.5f, .5f}, {0, 0}, 90, {1, 1}, {960, 570}, {30, 0}},
      {"parent scaled 2", 1920, 1080, {.5f, .5f}, {10, 0}, 0, {2, 2}, {1000, 560}, {10, 10}},
      {"canvas scale 2/3", 1280, 720, {.5f, .5f}, {0, 0}, 0, {1, 1}, {660, 360}, {30, 0}},
      {"rotated and scaled", 1920, 1080, {.5f, .5f}, {0, 0}, 90, {2, 2}, {960, 600}, {30, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetScreen(c.screenW, c.screenH);
    Canvas* canvas = MakeCanvas();
    auto* parent = MakeRect("parent", canvas->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100});
    parent->localScale = c.parentScale;
    auto* rt = MakeRect("rect", parent->gameObject(), {.5f, .5f}, c.pivot, c.position, {100, 100});
    rt->localRotationZ = c.rotation;
    // No case expects (-1, -1), so an output left unwritten fails the comparison.
    Vec2 local{-1.0f};
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rt, c.screenPoint, local));
    ExpectNear(local, c.local);
    // And back again.
    ExpectNear(rt->localToScreen().Apply(local), c.screenPoint);
    Destroy(canvas->gameObject());
    host.Step();
  }
}

TEST_F(ScreenToLocalTest, FailsWithoutARectangleOrWithAZeroScale) {
  Canvas* canvas = MakeCanvas();
  auto* rt = MakeRect("rect", canvas->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100});
  Vec2 local{7.0f, 7.0f};
  EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(nullptr, {1, 1}, local));
  // A zero x scale flattens the width to nothing, so no local x can be recovered.
  rt->localScale = Vec2(0.0f, 1.0f);
  EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(rt, {960, 540}, local));
  // Neither failing call may write to its output.
  EXPECT_EQ(local, Vec2(7.0f, 7.0f));
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(rt, {960, 540}));
}

TEST_F(ScreenToLocalTest, ContainsScreenPointFollowsTheRotatedRectangle) {
  Canvas* canvas = MakeCanvas();
  auto* bar = MakeRect("bar", canvas->gameObject(), {.5f, .5f}, {0, .5f}, {0, 0}, {100, 10});
  EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(bar, {1050, 540}));
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(bar, {960, 630}));
  // The bar reaches 100 to the right of its pivot at (960, 540); a quarter turn points it up to y
  // = 640, so both answers swap.
  bar->localRotationZ = 90.0f;
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(bar, {1050, 540}));
  EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(bar, {960, 630}));
}

}  // namespace
