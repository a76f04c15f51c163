// Small text on screen keeps every letter: at 12 px the stems of 'i' and 'l' are drawn
// with full contrast and the dot of 'i' stands apart from its stem, whether the size is
// asked for in pixels or comes from a canvas scaled down to a small window.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rendertest {
namespace {

using namespace engine;

const char* const LINE = "Pistol Flicking i";
const Color INK = Color::White();
const Color PAPER = Color::Black();

// How far a pixel is from the paper towards the ink, 0..1 (green channel).
float Coverage(const Picture& p, int x, int row) {
  if (x < 0 || row < 0 || x >= p.width || row >= p.height) return 0.0f;
  return (p.At(x, row).g - PAPER.g) / (INK.g - PAPER.g);
}

struct Stem {
  float peak = 0.0f;     // the strongest pixel of the glyph's most inked column
  bool dotApart = true;  // for 'i': a faint row between the dot and the stem
};

// The glyph drawn by quad `q` (screen pixels, y up) in picture `p` (rows top first).
Stem Measure(const Picture& p, const Quad2D& q, bool dotted) {
  const int x0 = static_cast<int>(std::floor(q.corners[0].x)) - 1, x1 = static_cast<int>(std::ceil(q.corners[1].x)) + 1;
  const int top = p.height - static_cast<int>(std::ceil(q.corners[2].y)) - 1;
  const int bottom = p.height - static_cast<int>(std::floor(q.corners[0].y)) + 1;
  Stem s;
  int bestColumn = x0;
  float bestSum = -1.0f;
  for (int x = x0; x <= x1; ++x) {
    float sum = 0.0f;
    for (int row = top; row <= bottom; ++row) {
      sum += Coverage(p, x, row);
      s.peak = std::max(s.peak, Coverage(p, x, row));
    }
    if (sum > bestSum) bestSum = sum, bestColumn = x;
  }
  if (dotted) {  // down the stem's column: ink, then a faint row, then ink again
    int runs = 0;
    bool inInk = false;
    for (int row = top; row <= bottom; ++row) {
      const bool ink = Coverage(p, bestColumn, row) > 0.5f;
      if (ink && !inInk) ++runs;
      inInk = ink;
    }
    s.dotApart = runs >= 2;
  }
  return s;
}

// Checks every 'i' and 'l' of LINE among the glyph quads `glyphs` (one per visible
// character, in order).
void ExpectThinLettersShow(const Picture& p, const std::vector<Quad2D>& glyphs) {
  std::string visible;
  for (const char c : std::string(LINE))
    if (c != ' ') visible += c;
  ASSERT_EQ(glyphs.size(), visible.size());
  for (std::size_t k = 0; k < visible.size(); ++k) {
    if (visible[k] != 'i' && visible[k] != 'l') continue;
    SCOPED_TRACE(std::string("letter ") + visible[k] + " at " + std::to_string(k));
    const Stem s = Measure(p, glyphs[k], visible[k] == 'i');
    EXPECT_GT(s.peak, 0.85f) << "the stem is drawn at full contrast";
    EXPECT_TRUE(s.dotApart) << "the dot of 'i' stands apart from its stem";
  }
}

std::vector<Quad2D> GlyphQuads(const DrawList2D& list) {
  std::vector<Quad2D> out;
  for (const Quad2D& q : list.quads())
    if (q.sprite) out.push_back(q);
  return out;
}

class SmallTextRenderTest : public RenderTest, public ::testing::WithParamInterface<bool> {
 public:
  SmallTextRenderTest() : RenderTest(GetParam()) {}
};

// Laid out at 12 px, at a whole and at a fractional position.
TEST_P(SmallTextRenderTest, StemsAndDotsShowAtTwelvePixels) {
#ifdef _WIN32
  if (GetParam()) GTEST_SKIP() << "no OpenGL ES context on Windows: WGL makes desktop GL contexts only";
#endif
  ASSERT_NE(renderer(), nullptr) << "no GL renderer on this machine";
  AddCamera(Vec3(0.0f));
  for (const float shift : {0.0f, 0.37f}) {
    SCOPED_TRACE(shift);
    DrawList2D laid;
    Font::Default()->Layout(LINE, 12.0f, Vec2(4.0f + shift, 50.0f + shift), Vec2(156.0f, 70.0f + shift),
                            TextAnchor::MiddleLeft, INK, 0.0f, Vec2(0.0f), laid);
    const HandlerId id = Overlay2D::Get().AddProvider([&laid](DrawList2D& l, int, int) {
      l.AddRect(Vec2(0.0f), Vec2(WIDTH, HEIGHT), PAPER);
      for (const Quad2D& q : laid.quads()) l.Add(q);
    });
    const Picture p = RenderFrame();
    Overlay2D::Get().RemoveProvider(id);
    ExpectThinLettersShow(p, GlyphQuads(laid));
  }
}

INSTANTIATE_TEST_SUITE_P(Contexts, SmallTextRenderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Gles3" : "Gl33"; });

// A label of 36 units on a canvas made for 1920x1080, in a 640x360 window: 12 px.
class SmallWindowTextTest : public ::testing::Test, public testsupport::OffscreenRenderer {
 public:
  SmallWindowTextTest() : OffscreenRenderer(640, 360) {}
};

TEST_F(SmallWindowTextTest, CanvasScaledLabelKeepsItsThinLetters) {
  ASSERT_NE(renderer(), nullptr) << "no GL renderer on this machine";
  InputSystem::Get().SetScreenSize(640, 360);
  GameObject* cam = GameObject::Create("Camera");
  cam->AddComponent<Camera>()->backgroundColor = PAPER;
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  GameObject* label = GameObject::Create("Label", root);
  auto* rt = label->AddComponent<RectTransform>();
  rt->SetAnchors(Vec2(0.5f));
  rt->sizeDelta = Vec2(1200.0f, 120.0f);
  auto* text = label->AddComponent<Text>();
  text->text = LINE;
  text->fontSize = 36;
  text->color = INK;
  text->alignment = TextAnchor::MiddleCenter;
  const Picture p = RenderFrame();
  ASSERT_EQ(p.width, 640);
  ExpectThinLettersShow(p, GlyphQuads(Overlay2D::Get().list()));
}

}  // namespace
}  // namespace rendertest
