// Layout of RectTransforms under a canvas: anchors, pivots, sizes, nesting, the
// canvas scale across resolutions, rotation and the drawing order of siblings.
#include <cmath>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/GameObject.h"

using namespace engine;
using uitest::ExpectNear;

namespace {

// Checks UI layout arithmetic by building small trees of rectangles under a canvas and comparing
// what comes back with hand-worked numbers. Each test makes its own canvas and adds elements whose
// positions and sizes are in canvas units, then reads back local rectangles, screen corners in
// pixels, or the quads of the draw list. Until a test calls SetScreen, the expected numbers rest
// on a 1920 x 1080 canvas at one unit per pixel. The tests change a property and read the result
// without stepping a frame themselves, so a stale cached layout would fail them.
class LayoutTest : public uitest::UiTest {};

// The local rectangle is x, y, width, height measured from the pivot, so a 100 x 50 element with a
// centred pivot starts at (-50, -25). The screen corners add the anchor point and the position:
// 960 + 10 - 50 = 920 for the left edge of the "centre" case.
struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect rect;                  // expected local rectangle
  Vec2 screenMin, screenMax;  // expected bottom-left and top-right corners, pixels
};

// The size on each axis is the anchor span plus sizeDelta, and the pivot is placed from the
// matching point within that span. In the partial stretch, the width is 0.5 * 1920 + 10 = 970, and
// a pivot at the left end puts the left edge at 0.25 * 1920 + 5 = 485.
TEST_F(LayoutTest, AnchorsAndPivotsGiveRectanglesAndScreenCorners) {
  // Canvas at its reference resolution: one layout unit per pixel.
  const LayoutCase cases[] = {
      {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {920, 535}, {1020, 585}},
      {"stretch inset",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -40},
       {-950, -520, 1900, 1040},
       {10, 20},
       {1910, 1060}},
      {"top-right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {200, 100},
       {-200, -100, 200, 100},
       {1710, 970},
       {1910, 1070}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 10}, {0, 0, 10, 10}, {30, 40}, {40, 50}},
      {"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {-960, -80, 1920, 80}, {0, 1000}, {1920, 1080}},
      {"partial stretch, corner pivot",
       {.25f, 0},
       {.75f, .5f},
       {0, 0},
       {5, 5},
       {10, 0},
       {0, 0, 970, 540},
       {485, 5},
       {1455, 545}},
  };
  Canvas* canvas = MakeCanvas();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* rt = MakeRect(c.name, canvas->gameObject(), Vec2(0), c.pivot, c.position, c.sizeDelta);
    // The expected values need SetAnchors to leave position and sizeDelta as they were; if it kept
    // the visible rectangle instead, the stretched cases would fail.
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    Rect r = rt->rect();
    ExpectNear(r.min(), c.rect.min());
    ExpectNear(r.size(), c.rect.size());
    Vec2 corners[4];
    // Corners run counter-clockwise from the bottom left, so 0 and 2 are the opposite corners that
    // bound an unrotated element.
    rt->GetScreenCorners(corners);
    ExpectNear(corners[0], c.screenMin);
    ExpectNear(corners[2], c.screenMax);
  }
}

TEST_F(LayoutTest, NestedElementsLayOutInsideTheirParent) {
  Canvas* canvas = MakeCanvas();
  // Parent: 400 x 200 with its bottom-left corner on the screen centre.
  auto* panel = MakeRect("panel", canvas->gameObject(), {.5f, .5f}, {0, 0}, {0, 0}, {400, 200});
  auto* inset = MakeRect("inset", panel->gameObject(), {0, 0}, {.5f, .5f}, {0, 0}, {0, 0});
  // Stretch has to replace the point anchor given above with the parent's full span; the two
  // offsets then move the edges inwards, leaving 400 - 20 by 200 - 20.
  inset->Stretch(Vec2(10, 10), Vec2(-10, -10));
  auto* badge = MakeRect("badge", inset->gameObject(), {1, 0}, {1, 0}, {0, 0}, {50, 50});

  EXPECT_EQ(inset->rect().size(), Vec2(380, 180));
  Vec2 c[4];
  inset->GetScreenCorners(c);
  ExpectNear(c[0], {970, 550});
  ExpectNear(c[2], {1350, 730});
  badge->GetScreenCorners(c);
  ExpectNear(c[0], {1300, 550});
  ExpectNear(c[2], {1350, 600});

  // Resizing the parent moves what is anchored to its edges.
  panel->sizeDelta = Vec2(600, 200);
  // The inset follows the wider panel, so its right edge is at 960 + 600 - 10 = 1550 and the 50
  // wide badge starts at 1500.
  badge->GetScreenCorners(c);
  ExpectNear(c[0], {1500, 550});
}

// Halfway matching is the geometric mean of the width and height ratios, not their average: 2400 x
// 1080 gives sqrt(1.25 * 1), and portrait gives sqrt(0.5625 * 1.7778) = 1.
TEST_F(LayoutTest, CanvasScaleMatchesWidthAndHeightHalfway) {
  struct Case {
    int w, h;
    float scale;
  };
  const Case cases[] = {
      {1920, 1080, 1.0f}, {1280, 720, 2.0f / 3.0f}, {2400, 1080, std::sqrt(1.25f)},  // width 1.25x, height 1x
      {3840, 2160, 2.0f}, {1080, 1920, 1.0f},                                        // portrait: the two ratios cancel
  };
  Canvas* canvas = MakeCanvas();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    SetScreen(c.w, c.h);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    ExpectNear(canvas->canvasSize(), Vec2(c.w, c.h) / c.scale, 1e-2f);
    ExpectNear(canvas->rectTransform()->rect().size(), Vec2(c.w, c.h) / c.scale, 1e-2f);
  }
  // The screen is still the portrait one from the last case.
  EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-6f);
  canvas->matchWidthOrHeight = 0.0f;  // width alone
  // The height ratio is 1 here, so a scale of 0.5 shows that height no longer counts; halfway
  // matching would give about 0.707.
  SetScreen(960, 1080);
  EXPECT_NEAR(canvas->scaleFactor(), 0.5f, 1e-6f);
}

TEST_F(LayoutTest, ShrinkModeFitsTheWholeReferenceRectangleOnEveryScreen) {
  struct Case {
    int w, h;
    float scale;
  };
  // Reference 1280 x 720: the smaller ratio decides, so nothing laid out inside the
  // reference rectangle is ever off screen.
  const Case cases[] = {{1280, 720, 1.0f}, {1200, 540, 0.75f}, {900, 900, 900.0f / 1280.0f}, {2560, 1440, 2.0f}};
  Canvas* canvas = MakeCanvas();
  canvas->referenceResolution = {1280.0f, 720.0f};
  canvas->screenMatchMode = Canvas::ScreenMatchMode::Shrink;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    SetScreen(c.w, c.h);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    // The axis with the larger ratio gains room: 1200 x 540 at scale 0.75 is a canvas of 1600 x
    // 720 units.
    const Vec2 size = canvas->rectTransform()->rect().size();
    EXPECT_GE(size.x, 1280.0f - 1e-2f);
    EXPECT_GE(size.y, 720.0f - 1e-2f);
  }
}

TEST_F(LayoutTest, CornerAnchoredElementsFollowTheScreenCornerAtEveryResolution) {
  Canvas* canvas = MakeCanvas();
  auto* score = MakeRect("score", canvas->gameObject(), {1, 1}, {1, 1}, {-10, -10}, {200, 100});
  auto* full = MakeRect("full", canvas->gameObject(), {0, 0}, {.5f, .5f}, {0, 0}, {0, 0});
  full->Stretch();
  struct Case {
    int w, h;
  };
  for (Case c : {Case{1920, 1080}, Case{1280, 720}, Case{2400, 1080}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    SetScreen(c.w, c.h);
    float s = canvas->scaleFactor();
    Vec2 corners[4];
    score->GetScreenCorners(corners);
    // Offsets and sizes both shrink with the canvas. At 1280 x 720 the scale is 2/3, so the 10
    // unit margin is about 6.67 pixels and the top-right corner lands near (1273.33, 713.33).
    ExpectNear(corners[2], Vec2(c.w - 10 * s, c.h - 10 * s), 1e-2f);
    ExpectNear(corners[0], Vec2(c.w - 210 * s, c.h - 110 * s), 1e-2f);
    full->GetScreenCorners(corners);
    ExpectNear(corners[0], Vec2(0, 0), 1e-2f);
    ExpectNear(corners[2], Vec2(c.w, c.h), 1e-2f);
  }
}

TEST_F(LayoutTest, RotationAndScaleTurnAboutThePivot) {
  Canvas* canvas = MakeCanvas();
  auto* bar = MakeRect("bar", canvas->gameObject(), {.5f, .5f}, {0, .5f}, {0, 0}, {100, 10});
  bar->localRotationZ = 90.0f;  // counter-clockwise: the bar now points up
  Vec2 c[4];
  bar->GetScreenCorners(c);
  // Corner indices belong to the element, not the screen: after the quarter turn, corner 0 is the
  // lower right one on screen.
  ExpectNear(c[0], {965, 540});  // bottom-left (0, -5) turned to (5, 0)
  ExpectNear(c[1], {965, 640});  // bottom-right (100, -5) turned to (5, 100)

  auto* scaled = MakeRect("scaled", canvas->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100});
  scaled->localScale = Vec2(2, 0.5f);
  auto* child = MakeRect("child", scaled->gameObject(), {1, 1}, {.5f, .5f}, {0, 0}, {10, 10});
  child->GetScreenCorners(c);
  // The child's centre sits on the parent's top-right corner (50, 50) -> (100, 25).
  ExpectNear((c[0] + c[2]) * 0.5f, {1060, 565});
  // A parent's scale applies to the child's size as well as its place, so 10 x 10 becomes 20 x 5.
  ExpectNear(c[2] - c[0], {20, 5});
}

TEST_F(LayoutTest, SetSizeWithCurrentAnchorsAccountsForTheAnchorSpan) {
  Canvas* canvas = MakeCanvas();
  auto* rt = MakeRect("wide", canvas->gameObject(), {0, 0}, {.5f, .5f}, {0, 0}, {0, 0});
  rt->SetAnchors(Vec2(0.25f, 0.5f), Vec2(0.75f, 0.5f));  // spans 960 of the 1920 wide canvas
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);
  // The stored value is the wanted size less the anchor span, 600 - 960. Vertically the anchors
  // coincide, so sizeDelta is the height itself.
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, -360.0f);
  EXPECT_EQ(rt->rect().size(), Vec2(600, 40));

  auto* point = MakeRect("point", canvas->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {1, 1});
  point->SetSize(Vec2(30, 20));
  EXPECT_EQ(point->sizeDelta, Vec2(30, 20));
}

// Reduces a draw list to its colours in painting order, so a colour stands for an element. The
// elements in one test therefore need distinct colours.
std::vector<Color> DrawnColors(const DrawList2D& list) {
  std::vector<Color> out;
  for (const Quad2D& q : list.quads()) out.push_back(q.color);
  return out;
}

const Color R{1, 0, 0, 1}, G{0, 1, 0, 1}, B{0, 0, 1, 1}, W{1, 1, 1, 1};

// Drawing goes depth first: white comes before green because red's whole subtree is finished
// before the next sibling. Moving red to the end takes white along with it.
TEST_F(LayoutTest, SiblingsDrawFirstToLastAndParentsBeforeChildren) {
  Canvas* canvas = MakeCanvas();
  auto* red = MakeRect("red", canvas->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
  AddImage(red, R);
  auto* white = MakeRect("white", red->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {5, 5});
  AddImage(white, W);
  AddImage(MakeRect("green", canvas->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10}), G);
  auto* blue = MakeRect("blue", canvas->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
  AddImage(blue, B);

  EXPECT_EQ(DrawnColors(Draw()), (std::vector<Color>{R, W, G, B}));
  blue->SetAsFirstSibling();  // behind everything else
  EXPECT_EQ(DrawnColors(Draw()), (std::vector<Color>{B, R, W, G}));
  red->SetAsLastSibling();
  EXPECT_EQ(DrawnColors(Draw()), (std::vector<Color>{B, G, R, W}));
}

TEST_F(LayoutTest, HiddenDisabledAndDestroyedGraphicsAreNotDrawn) {
  Canvas* canvas = MakeCanvas();
  auto* red = MakeRect("red", canvas->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
  AddImage(red, R);
  AddImage(MakeRect("white", red->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {5, 5}), W);
  Image* green = AddImage(MakeRect("green", canvas->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10}), G);
  auto* blue = MakeRect("blue", canvas->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
  AddImage(blue, B);

  red->gameObject()->SetActive(false);  // hides its child too
  green->SetEnabled(false);
  EXPECT_EQ(DrawnColors(Draw()), (std::vector<Color>{B}));
  Destroy(blue->gameObject());  // gone from the drawing at once, before the end of the frame
  EXPECT_TRUE(Draw().quads().empty());
  // Red and white could be drawn again from here, so the empty list below can only come from the
  // disabled canvas.
  red->gameObject()->SetActive(true);
  canvas->SetEnabled(false);
  EXPECT_TRUE(Draw().quads().empty());
}

TEST_F(LayoutTest, CanvasesDrawInSortingOrderAndQuadsMatchTheLayout) {
  // The canvas with the higher order is made first, so creation order alone would give the wrong
  // result.
  Canvas* top = MakeCanvas("top", 5);
  Canvas* bottom = MakeCanvas("bottom", 0);
  AddImage(MakeRect("r", top->gameObject(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10}), R);
  auto* g = MakeRect("g", bottom->gameObject(), {0, 0}, {0, 0}, {0, 0}, {10, 10});
  g->localRotationZ = 30.0f;
  AddImage(g, G);

  SetScreen(1280, 720);
  const DrawList2D& list = Draw();
  ASSERT_EQ(DrawnColors(list), (std::vector<Color>{G, R}));
  Vec2 corners[4];
  g->GetScreenCorners(corners);
  // The rotation and the 2/3 canvas scale must reach the quad just as they reach GetScreenCorners.
  // Quad 0 is the rotated one because the bottom canvas draws first.
  for (int i = 0; i < 4; ++i) ExpectNear(list.quads()[0].corners[i], corners[i]);

  top->sortingOrder = -1;
  EXPECT_EQ(DrawnColors(Draw()), (std::vector<Color>{R, G}));
}

TEST_F(LayoutTest, PreserveAspectFitsThePictureInsideTheRectangle) {
  Canvas* canvas = MakeCanvas();
  auto* rt = MakeRect("pic", canvas->gameObject(), {0, 0}, {0, 0}, {0, 0}, {200, 100});
  Image* img = AddImage(rt, W);
  auto sprite = std::make_shared<Sprite>();
  sprite->width = 10;
  sprite->height = 10;
  // Four bytes for each of the 10 x 10 pixels.
  sprite->rgba.assign(400, 255);
  img->sprite = sprite;
  img->preserveAspect = true;
  const Quad2D& q = Draw().quads().at(0);
  EXPECT_EQ(q.sprite, sprite.get());
  // The square picture grows to the 100 unit height, and the 100 units of width left over are
  // split evenly, giving x from 50 to 150. It is centred even though the pivot is at the bottom
  // left.
  ExpectNear(q.corners[0], {50, 0});
  ExpectNear(q.corners[2], {150, 100});
}

}  // namespace
