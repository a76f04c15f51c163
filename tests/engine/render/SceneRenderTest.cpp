// The GL renderer drawing scenes offscreen: reference pictures of a bot-like figure,
// plus measurements that pin down orientation, field of view, lighting, blending and
// particles independently of any reference.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"

namespace rendertest {
namespace {

using namespace engine;

const Color BACKGROUND = Camera().backgroundColor;

struct Bot {
  MeshRenderer* body;
  MeshRenderer* head;
};

// A standing figure in front of the camera: capsule body, sphere head, a box and a
// cylinder for arms, on a gridded floor, lit from above and behind the right shoulder.
Bot BuildBotScene(RenderTest& t, float fov) {
  t.AddCamera(Vec3(0.0f, 1.6f, -4.0f), Vec3(5.0f, 0.0f, 0.0f), fov);
  t.AddLight(Vec3(50.0f, -30.0f, 0.0f));
  t.AddMesh(PrimitiveType::Plane, Vec3(0.0f), Vec3(2.0f, 1.0f, 2.0f), Color(0.55f, 0.57f, 0.6f));
  Bot bot;
  bot.body =
      t.AddMesh(PrimitiveType::Capsule, Vec3(0.0f, 1.0f, 0.0f), Vec3(0.8f, 0.5f, 0.8f), Color(0.9f, 0.9f, 0.92f));
  bot.head = t.AddMesh(PrimitiveType::Sphere, Vec3(0.0f, 1.85f, 0.0f), Vec3(0.45f), Color(0.9f, 0.9f, 0.92f));
  t.AddMesh(PrimitiveType::Cube, Vec3(-0.55f, 1.1f, 0.0f), Vec3(0.2f, 0.7f, 0.2f), Color(0.3f, 0.35f, 0.45f));
  t.AddMesh(PrimitiveType::Cylinder, Vec3(0.55f, 1.1f, 0.0f), Vec3(0.2f, 0.35f, 0.2f), Color(0.3f, 0.35f, 0.45f));
  return bot;
}

// Pixels where two pictures differ, as a box.
Box DifferenceBox(const Picture& a, const Picture& b) {
  Box box{a.width, a.height, -1, -1};
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      Color ca = a.At(x, y), cb = b.At(x, y);
      if (std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b) < 0.05f) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
    }
  return box.x1 < 0 ? Box{} : box;
}

class SceneRenderTest : public RenderTest {
 protected:
  void SetUp() override { ASSERT_NE(renderer(), nullptr) << "no GL renderer on this machine"; }
};

TEST_F(SceneRenderTest, BotMatchesReference) {
  BuildBotScene(*this, 60.0f);
  Picture p = RenderFrame();
  ASSERT_EQ(p.width, WIDTH);
  ASSERT_EQ(p.height, HEIGHT);
  EXPECT_TRUE(MatchesGolden(p, "bot"));
}

// Renderers of one primitive are drawn together: each still shows its own colour, and
// a mirrored one (negative scale) still shows its outside.
TEST_F(SceneRenderTest, RenderersOfOnePrimitiveKeepTheirOwnColourAndWinding) {
  AddCamera(Vec3(0.0f))->GetComponent<Camera>()->fogDensity = 0.0f;
  AddLight(Vec3(0.0f));  // along +z: faces towards the camera are fully lit, the far inside ones are not
  const struct {
    float x;
    Vec3 scale;
    Color color;
  } cubes[] = {{-1.5f, Vec3(1.0f), Color::Red()},
               {0.0f, Vec3(-1.0f, 1.0f, 1.0f), Color::Green()},
               {1.5f, Vec3(1.0f), Color(0.0f, 0.0f, 1.0f)}};
  for (const auto& c : cubes) AddMesh(PrimitiveType::Cube, Vec3(c.x, 0, 6), c.scale, c.color);
  const Picture p = RenderFrame();
  const int px = static_cast<int>(1.5f / 6.0f / std::tan(30.0f * Mathf::Deg2Rad) * HEIGHT / 2);  // 1.5 m at 6 m
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int cx = WIDTH / 2 + (i - 1) * px;
    const Color got = p.Mean(cx - 2, HEIGHT / 2 - 2, cx + 2, HEIGHT / 2 + 2);
    EXPECT_NEAR(got.r, cubes[i].color.r, 0.05f);
    EXPECT_NEAR(got.g, cubes[i].color.g, 0.05f);
    EXPECT_NEAR(got.b, cubes[i].color.b, 0.05f);
  }
}

// A damage flash tints one renderer's own material: only the head changes, to red.
TEST_F(SceneRenderTest, TintingOneRendererChangesOnlyThatPart) {
  Bot bot = BuildBotScene(*this, 60.0f);
  Picture normal = RenderFrame();
  bot.head->SetColor(Color(1.0f, 0.1f, 0.1f));
  Picture flashed = RenderFrame();
  EXPECT_TRUE(MatchesGolden(flashed, "bot_damage"));

  const Box changed = DifferenceBox(normal, flashed);
  ASSERT_FALSE(changed.empty());
  EXPECT_LT(changed.y1, HEIGHT / 2) << "only the head (upper half) changes";
  EXPECT_EQ(bot.body->color(), Color(0.9f, 0.9f, 0.92f));
  const Color head = flashed.Mean((changed.x0 + changed.x1) / 2 - 1, (changed.y0 + changed.y1) / 2 - 1,
                                  (changed.x0 + changed.x1) / 2 + 2, (changed.y0 + changed.y1) / 2 + 2);
  EXPECT_GT(head.r, 2.0f * head.g);
  EXPECT_GT(head.r, 2.0f * head.b);
}

// Aiming down sights narrows the field of view from 60 to 40 degrees: the figure
// grows by tan(30) / tan(20) on screen.
TEST_F(SceneRenderTest, NarrowerFieldOfViewMagnifies) {
  BuildBotScene(*this, 60.0f);
  Picture wide = RenderFrame();
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  camera->fieldOfView = 40.0f;
  Picture narrow = RenderFrame();
  EXPECT_TRUE(MatchesGolden(narrow, "bot_ads"));

  // The head's top and the arms' span, found against the sky above the horizon.
  auto figureWidth = [](const Picture& p) {
    int row = p.height / 2 - 4;
    int left = p.width, right = -1;
    for (int x = 0; x < p.width; ++x) {
      Color c = p.At(x, row);
      if (std::fabs(c.r - BACKGROUND.r) + std::fabs(c.g - BACKGROUND.g) + std::fabs(c.b - BACKGROUND.b) > 0.15f) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    return right - left + 1;
  };
  const float expected = std::tan(30.0f * Mathf::Deg2Rad) / std::tan(20.0f * Mathf::Deg2Rad);
  const float ratio = static_cast<float>(figureWidth(narrow)) / static_cast<float>(figureWidth(wide));
  EXPECT_NEAR(ratio, expected, 0.12f);
}

struct OrientationCase {
  const char* name;
  Vec3 cameraEuler;
  Vec3 cubePosition;
  int expectX;  // -1 left of centre, 0 centred, 1 right
  int expectY;  // -1 above centre, 0 centred, 1 below (rows count down)
  bool visible;
};

void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }

class OrientationTest : public RenderTest, public ::testing::WithParamInterface<OrientationCase> {};

// The game's frame on screen: x right, y up, z forward; a positive yaw turns right and
// a positive pitch looks down.
TEST_P(OrientationTest, CubeLandsWhereTheFrameSays) {
  ASSERT_NE(renderer(), nullptr);
  const OrientationCase& c = GetParam();
  AddCamera(Vec3(0.0f), c.cameraEuler);
  MeshRenderer* cube = AddMesh(PrimitiveType::Cube, c.cubePosition, Vec3(1.0f), Color::Red());
  cube->material().unlit = true;
  const Box box = ForegroundBox(RenderFrame(), BACKGROUND);
  if (!c.visible) {
    EXPECT_TRUE(box.empty());
    return;
  }
  ASSERT_FALSE(box.empty());
  auto side = [](float centre, float mid) { return centre < mid - 4 ? -1 : centre > mid + 4 ? 1 : 0; };
  EXPECT_EQ(side((box.x0 + box.x1) * 0.5f, (WIDTH - 1) * 0.5f), c.expectX);
  EXPECT_EQ(side((box.y0 + box.y1) * 0.5f, (HEIGHT - 1) * 0.5f), c.expectY);
}

INSTANTIATE_TEST_SUITE_P(Frame, OrientationTest,
                         ::testing::Values(OrientationCase{"ahead", Vec3(0), Vec3(0, 0, 8), 0, 0, true},
                                           OrientationCase{"right", Vec3(0), Vec3(3, 0, 8), 1, 0, true},
                                           OrientationCase{"up", Vec3(0), Vec3(0, 2, 8), 0, -1, true},
                                           OrientationCase{"behind", Vec3(0), Vec3(0, 0, -8), 0, 0, false},
                                           OrientationCase{"yaw_right", Vec3(0, 20, 0), Vec3(0, 0, 8), -1, 0, true},
                                           OrientationCase{"pitch_down", Vec3(10, 0, 0), Vec3(0, 0, 8), 0, -1, true},
                                           OrientationCase{"roll", Vec3(0, 0, 30), Vec3(3, 0, 8), 1, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The light shines along its object's forward: the side of a sphere facing where the
// light comes from is the bright one.
TEST_F(SceneRenderTest, LightShinesAlongItsForward) {
  struct Case {
    float yaw;
    bool leftBrighter;
  };
  for (const Case c : {Case{90.0f, true}, Case{-90.0f, false}}) {
    SCOPED_TRACE(c.yaw);
    GameObject* light = AddLight(Vec3(0.0f, c.yaw, 0.0f));
    GameObject* cameraObject = AddCamera(Vec3(0.0f));
    MeshRenderer* sphere = AddMesh(PrimitiveType::Sphere, Vec3(0, 0, 3), Vec3(1.5f), Color::White());
    Picture p = RenderFrame();
    const Color left = p.Mean(WIDTH / 2 - 30, HEIGHT / 2 - 5, WIDTH / 2 - 20, HEIGHT / 2 + 5);
    const Color right = p.Mean(WIDTH / 2 + 20, HEIGHT / 2 - 5, WIDTH / 2 + 30, HEIGHT / 2 + 5);
    if (c.leftBrighter)
      EXPECT_GT(left.r, right.r + 0.2f);
    else
      EXPECT_GT(right.r, left.r + 0.2f);
    Destroy(light);
    Destroy(cameraObject);
    Destroy(sphere->gameObject());
    host->Step(1);
  }
}

// A half-transparent quad in front of an opaque box mixes with it, whatever order the
// two were created in.
TEST_F(SceneRenderTest, TranslucentMaterialBlendsOverWhatIsBehind) {
  AddCamera(Vec3(0.0f))->GetComponent<Camera>()->fogDensity = 0.0f;
  MeshRenderer* glass = AddMesh(PrimitiveType::Quad, Vec3(0, 0, 3), Vec3(3.0f), Color(1.0f, 0.0f, 0.0f, 0.5f));
  glass->material().unlit = true;
  MeshRenderer* box = AddMesh(PrimitiveType::Cube, Vec3(0, 0, 6), Vec3(4.0f), Color(0.0f, 0.0f, 1.0f));
  box->material().unlit = true;
  const Color c = RenderFrame().Mean(WIDTH / 2 - 2, HEIGHT / 2 - 2, WIDTH / 2 + 2, HEIGHT / 2 + 2);
  EXPECT_NEAR(c.r, 0.5f, 0.02f);
  EXPECT_NEAR(c.g, 0.0f, 0.02f);
  EXPECT_NEAR(c.b, 0.5f, 0.02f);
}

TEST_F(SceneRenderTest, PlayingParticlesAddLightAndStoppedOnesVanish) {
  AddCamera(Vec3(0.0f));
  GameObject* g = GameObject::Create("Sparks");
  g->transform().SetPosition(Vec3(0, 0, 2));
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->startSpeed = 0.0f;
  ps->startSize = 0.5f;
  ps->startLifetime = 10.0f;
  ps->burstCount = 4;
  ps->Play();
  const Color lit = RenderFrame().Mean(WIDTH / 2 - 2, HEIGHT / 2 - 2, WIDTH / 2 + 2, HEIGHT / 2 + 2);
  EXPECT_GT(lit.r, BACKGROUND.r + 0.2f);
  EXPECT_GT(lit.g, BACKGROUND.g + 0.1f);
  ps->Stop();
  EXPECT_TRUE(ForegroundBox(RenderFrame(), BACKGROUND).empty());
}

TEST_F(SceneRenderTest, DisabledAndInactiveRenderersAreNotDrawn) {
  AddCamera(Vec3(0.0f));
  MeshRenderer* a = AddMesh(PrimitiveType::Cube, Vec3(-1, 0, 5), Vec3(1.0f), Color::Red());
  MeshRenderer* b = AddMesh(PrimitiveType::Cube, Vec3(1, 0, 5), Vec3(1.0f), Color::Red());
  ASSERT_FALSE(ForegroundBox(RenderFrame(), BACKGROUND).empty());
  a->SetEnabled(false);
  b->gameObject()->SetActive(false);
  EXPECT_TRUE(ForegroundBox(RenderFrame(), BACKGROUND).empty());
}

TEST_F(SceneRenderTest, FollowsTheDrawableSize) {
  AddCamera(Vec3(0.0f));
  renderer()->SetDrawableSize(80, 50);
  Picture p = RenderFrame();
  EXPECT_EQ(p.width, 80);
  EXPECT_EQ(p.height, 50);
  EXPECT_EQ(renderer()->framesRendered(), 1);
}

// A screenshot taken after the host has swapped (the back buffer is then undefined;
// here it is wiped on purpose) still shows the frame when frames are kept.
TEST_F(SceneRenderTest, KeptFrameSurvivesTheSwap) {
  renderer()->SetKeepLastFrame(true);
  BuildBotScene(*this, 60.0f);
  Picture before = RenderFrame();
  gl->Swap();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Picture after;
  ASSERT_TRUE(renderer()->ReadPixels(after.rgba, after.width, after.height));
  EXPECT_EQ(after.rgba, before.rgba);
  EXPECT_TRUE(MatchesGolden(after, "bot"));
}

TEST_F(SceneRenderTest, NothingToReadBeforeTheFirstFrame) {
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  EXPECT_FALSE(renderer()->ReadPixels(rgba, w, h));
  // Without any camera the frame is the default background, still readable.
  Picture p = RenderFrame();
  ASSERT_EQ(p.width, WIDTH);
  EXPECT_TRUE(ForegroundBox(p, BACKGROUND, 2).empty());
}

// The same scene on an OpenGL ES 3.0 context (shaders compiled as GLSL ES 3.00)
// looks the same as on desktop GL 3.3.
class GlesRenderTest : public RenderTest {
 public:
  GlesRenderTest() : RenderTest(true) {}
};

TEST_F(GlesRenderTest, BotMatchesTheDesktopReference) {
#ifdef _WIN32
  GTEST_SKIP() << "no OpenGL ES context on Windows: WGL makes desktop GL contexts only";
#endif
  ASSERT_NE(gl, nullptr);
  EXPECT_NE(gl->versionString().find("OpenGL ES 3.0"), std::string::npos) << gl->versionString();
  ASSERT_NE(renderer(), nullptr);
  BuildBotScene(*this, 60.0f);
  EXPECT_TRUE(MatchesGolden(RenderFrame(), "bot"));
}

// A renderer made for the wrong kind of context refuses, with a reason.
TEST(GlRendererCreation, RefusesAContextOfTheOtherKind) {
#ifdef _WIN32
  GTEST_SKIP() << "no OpenGL ES context on Windows: WGL makes desktop GL contexts only";
#endif
  for (bool contextGles : {false, true}) {
    SCOPED_TRACE(contextGles);
    if (contextGles) setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    auto gl = OffscreenGl::Create(32, 32, contextGles);
    ASSERT_NE(gl, nullptr);
    LogCapture log;
    EXPECT_EQ(CreateGlRenderer(!contextGles), nullptr);
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    EXPECT_NE(CreateGlRenderer(contextGles), nullptr);
  }
}

}  // namespace
}  // namespace rendertest
