// How the mesh draws get their data and their order: every instance of a primitive
// reaches the screen with its own matrix and colour however many share one draw,
// blended meshes stay back to front across primitives, and GL state other code left
// behind between frames does not change the picture. In a GL 3.3 and a GLES 3.0 context.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace rendertest {
namespace {

using namespace engine;

class DrawBatchingTest : public RenderTest, public ::testing::WithParamInterface<bool> {
 protected:
  DrawBatchingTest() : RenderTest(GetParam()) {}
  void SetUp() override {
#if defined(_WIN32)
    if (GetParam()) GTEST_SKIP() << "no OpenGL ES context on Windows: WGL makes desktop GL contexts only";
#endif
    ASSERT_NE(renderer(), nullptr) << "no GL renderer on this machine";
  }
  MeshRenderer* AddUnlit(PrimitiveType type, Vec3 position, Vec3 scale, Color color) {
    MeshRenderer* r = AddMesh(type, position, scale, color);
    r->material().unlit = true;
    return r;
  }
  // Where a point straight ahead of the camera at the origin (60 degrees, looking
  // along +z) lands, in top-row pixel coordinates.
  static void Project(Vec3 p, int& x, int& y) {
    const float pixelsPerUnit = static_cast<float>(HEIGHT) * 0.5f / std::tan(30.0f * Mathf::Deg2Rad);
    x = static_cast<int>(std::lround(static_cast<float>(WIDTH) * 0.5f + p.x / p.z * pixelsPerUnit));
    y = static_cast<int>(std::lround(static_cast<float>(HEIGHT) * 0.5f - p.y / p.z * pixelsPerUnit));
  }
};

// 300 cubes of one primitive (more than one draw's block holds), every seventh one
// mirrored (another winding, so another draw), each in its own colour: each shows its
// own colour where it stands.
TEST_P(DrawBatchingTest, EveryInstanceOfManyShowsItsOwnColourWhereItStands) {
  AddCamera(Vec3(0.0f))->GetComponent<Camera>()->fogDensity = 0.0f;
  constexpr int COLUMNS = 20, ROWS = 15;
  constexpr float SPACING = 0.7f, DEPTH = 10.0f;
  auto colorOf = [](int c, int r) {
    return Color(static_cast<float>(c) / (COLUMNS - 1), static_cast<float>(r) / (ROWS - 1), (c + r) % 2 ? 0.9f : 0.1f);
  };
  auto centreOf = [](int c, int r) {
    return Vec3(SPACING * (static_cast<float>(c) - (COLUMNS - 1) * 0.5f),
                SPACING * (static_cast<float>(r) - (ROWS - 1) * 0.5f), DEPTH);
  };
  for (int r = 0; r < ROWS; ++r)
    for (int c = 0; c < COLUMNS; ++c) {
      const bool mirrored = (r * COLUMNS + c) % 7 == 0;
      AddUnlit(PrimitiveType::Cube, centreOf(c, r), Vec3(mirrored ? -0.6f : 0.6f, 0.6f, 0.6f), colorOf(c, r));
    }
  const Picture p = RenderFrame();
  ASSERT_EQ(p.width, WIDTH);
  int wrong = 0;
  for (int r = 0; r < ROWS; ++r)
    for (int c = 0; c < COLUMNS; ++c) {
      int x = 0, y = 0;
      Project(centreOf(c, r) - Vec3(0.0f, 0.0f, 0.3f), x, y);  // the middle of its front face
      const Color got = p.Mean(x - 1, y - 1, x + 2, y + 2);
      const Color want = colorOf(c, r);
      if (std::fabs(got.r - want.r) > 0.03f || std::fabs(got.g - want.g) > 0.03f || std::fabs(got.b - want.b) > 0.03f) {
        ++wrong;
        ADD_FAILURE() << "cube " << c << "," << r << " at " << x << "," << y << ": got " << got.r << " " << got.g << " "
                      << got.b << ", want " << want.r << " " << want.g << " " << want.b;
      }
      if (wrong > 5) return;
    }
}

// Half-transparent meshes of two primitives, interleaved in depth: drawn back to
// front, not gathered by primitive (which would put the two cubes next to each other).
TEST_P(DrawBatchingTest, BlendedMeshesOfDifferentPrimitivesStayBackToFront) {
  AddCamera(Vec3(0.0f))->GetComponent<Camera>()->fogDensity = 0.0f;
  const Color red(1.0f, 0.0f, 0.0f, 0.5f), green(0.0f, 1.0f, 0.0f, 0.5f), blue(0.0f, 0.0f, 1.0f, 0.5f);
  AddUnlit(PrimitiveType::Cube, Vec3(0, 0, 4), Vec3(1.0f), blue);  // created first, drawn last
  AddUnlit(PrimitiveType::Cube, Vec3(0, 0, 8), Vec3(3.0f), red);
  AddUnlit(PrimitiveType::Sphere, Vec3(0, 0, 6), Vec3(2.0f), green);
  const Picture p = RenderFrame();
  Color want = Camera().backgroundColor;
  for (const Color& c : {red, green, blue})
    want = Color(want.r * 0.5f + c.r * 0.5f, want.g * 0.5f + c.g * 0.5f, want.b * 0.5f + c.b * 0.5f);
  const Color got = p.Mean(WIDTH / 2 - 2, HEIGHT / 2 - 2, WIDTH / 2 + 2, HEIGHT / 2 + 2);
  EXPECT_NEAR(got.r, want.r, 0.03f);
  EXPECT_NEAR(got.g, want.g, 0.03f);
  EXPECT_NEAR(got.b, want.b, 0.03f);
}

// Other code (a screenshot, a test, a GL overlay) may leave any state behind between
// two frames; the next frame sets what it needs and draws the same picture.
TEST_P(DrawBatchingTest, StateLeftByOtherCodeBetweenFramesDoesNotChangeThePicture) {
  AddCamera(Vec3(0.0f, 1.6f, -4.0f), Vec3(5.0f, 0.0f, 0.0f));
  AddLight(Vec3(50.0f, -30.0f, 0.0f));
  AddMesh(PrimitiveType::Plane, Vec3(0.0f), Vec3(2.0f, 1.0f, 2.0f), Color(0.55f, 0.57f, 0.6f));
  AddMesh(PrimitiveType::Capsule, Vec3(0.0f, 1.0f, 0.0f), Vec3(0.8f, 0.5f, 0.8f), Color(0.9f, 0.9f, 0.92f));
  AddMesh(PrimitiveType::Cube, Vec3(-1.0f, 0.5f, 1.0f), Vec3(-0.6f, 0.6f, 0.6f), Color(0.3f, 0.35f, 0.45f));
  AddMesh(PrimitiveType::Sphere, Vec3(0.8f, 1.2f, -1.0f), Vec3(0.6f), Color(0.2f, 0.6f, 1.0f, 0.5f));
  const std::shared_ptr<Sprite> circle = Sprite::Circle(16);
  Overlay2D::Get().AddProvider([&circle](DrawList2D& l, int, int) {
    l.AddRect(Vec2(4.0f), Vec2(60.0f, 20.0f), Color(0.0f, 0.0f, 0.0f, 0.5f));
    l.AddRect(Vec2(100.0f, 80.0f), Vec2(140.0f, 110.0f), Color(1.0f, 0.8f, 0.2f, 1.0f), circle.get());
  });
  const Picture first = RenderFrame();

  GLuint vao = 0, buffer = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glUseProgram(0);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_UNIFORM_BUFFER, buffer);
  const std::vector<unsigned char> zeros(256, 0);
  glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(zeros.size()), zeros.data(), GL_STATIC_DRAW);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, buffer);
  glBindBufferBase(GL_UNIFORM_BUFFER, 1, buffer);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_ONE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_ALWAYS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glFrontFace(GL_CW);
  glViewport(0, 0, 8, 8);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 8, 8);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  const Picture second = RenderFrame();
  const Difference d = Compare(first, second);
  EXPECT_EQ(d.differingPixels, 0);
  EXPECT_LT(d.meanAbsolute, 0.05);
  glDeleteBuffers(1, &buffer);
  glDeleteVertexArrays(1, &vao);
}

INSTANTIATE_TEST_SUITE_P(Contexts, DrawBatchingTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Gles" : "DesktopGl"; });

}  // namespace
}  // namespace rendertest
