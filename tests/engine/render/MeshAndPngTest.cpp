// Primitive mesh sizes, and PNG files written and read back.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/render/Mesh.h"
#include "engine/render/Render.h"
#include "engine/render/Screenshot.h"

namespace {

using namespace engine;

struct SizeCase {
  PrimitiveType type;
  Vec3 size;  // extent of the bounding box, metres
};

// Each primitive is built at both detail levels and measured from its own vertices. The ASSERT
// lines end the whole test, so after such a failure the remaining primitives go unmeasured.
TEST(PrimitiveMesh, SizesFollowTheConventions) {
  const SizeCase cases[] = {
      {PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},  {PrimitiveType::Capsule, {1, 2, 1}},
      {PrimitiveType::Cylinder, {1, 2, 1}}, {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}},
  };
  for (const SizeCase& c : cases)
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
      SCOPED_TRACE(static_cast<int>(c.type));
      SCOPED_TRACE(detail == MeshDetail::Full ? "full" : "coarse");
      MeshData m = BuildPrimitiveMesh(c.type, detail);
      ASSERT_FALSE(m.indices.empty());
      ASSERT_EQ(m.indices.size() % 3, 0u);
      // The box starts inside out, so the first vertex replaces both corners.
      Vec3 lo(1e9f), hi(-1e9f);
      for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(Vector3::Magnitude(v.normal), 1.0f, 1e-4f);
      }
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis] - lo[axis], c.size[axis], 1e-3f) << "axis " << axis;
        // Opposite sides cancel when the mesh is centred: a capsule reaching from -1 to 1 in y
        // gives 2 for the size and 0 here.
        EXPECT_NEAR(hi[axis] + lo[axis], 0.0f, 1e-3f) << "centred on axis " << axis;
      }
      for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    }
}

TEST(PrimitiveMesh, FlatPrimitivesFaceTheDocumentedWay) {
  EXPECT_EQ(BuildPrimitiveMesh(PrimitiveType::Plane).vertices[0].normal, Vec3(0, 1, 0));
  EXPECT_EQ(BuildPrimitiveMesh(PrimitiveType::Quad).vertices[0].normal, Vec3(0, 0, -1));
}

TEST(Png, WrittenPixelsReadBackExactly) {
  const std::string path = ::testing::TempDir() + "roundtrip.png";
  std::vector<unsigned char> rgba;
  // Red runs 0, 40, up to 200, so no two pixels are equal and swapped rows or columns would show;
  // alpha 128 would reveal a channel dropped or forced opaque.
  for (int i = 0; i < 3 * 2; ++i) rgba.insert(rgba.end(), {static_cast<unsigned char>(i * 40), 7, 200, 128});
  ASSERT_TRUE(WritePng(path, rgba, 3, 2));
  auto back = ReadPng(path);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, rgba);
  std::remove(path.c_str());
}

TEST(Png, FailuresAreReportedNotFatal) {
  const std::string corrupt = ::testing::TempDir() + "corrupt.png";
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // ReadPng opens the file. They begin with the real PNG signature, so checking that alone would
  // not reject them.
  std::ofstream(corrupt) << "\x89PNG\r\n\x1a\n this is not really a png";
  EXPECT_FALSE(ReadPng(corrupt));
  EXPECT_FALSE(ReadPng("/nonexistent/picture.png"));
  std::remove(corrupt.c_str());

  const std::vector<unsigned char> pixel{1, 2, 3, 4};
  EXPECT_FALSE(WritePng("/nonexistent/dir/shot.png", pixel, 1, 1));
  // 2 x 2 RGBA pixels need 16 bytes; the buffer holds 4.
  EXPECT_FALSE(WritePng(::testing::TempDir() + "short.png", pixel, 2, 2)) << "a buffer smaller than the picture";

  // The null renderer has no frame to save.
  Renderer none;
  Status s = SaveScreenshot(none, ::testing::TempDir() + "none.png");
  EXPECT_FALSE(s);
  EXPECT_FALSE(s.error().empty());
}

}  // namespace
