#pragma once
// A real engine drawing through the GL renderer into an offscreen context, and the
// picture helpers the render tests share: golden-image comparison with a tolerance,
// and measurements of where and what colour things came out.
// AIMWELL_UPDATE_GOLDEN=1 rewrites the reference pictures instead of comparing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/OffscreenGl.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Render.h"
#include "support/OffscreenRenderer.h"
#include "support/Picture.h"

namespace rendertest {

constexpr int WIDTH = 160;
constexpr int HEIGHT = 120;

using testsupport::Picture;

/// Bounding box (top-row coordinates, inclusive) of the pixels that differ from
/// `background` by more than `threshold` in any channel; empty() when there are none.
struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};
Box ForegroundBox(const Picture& p, engine::Color background, int threshold = 12);

struct Difference {
  double meanAbsolute = 0.0;  // per channel, 0..255
  int differingPixels = 0;    // pixels with a channel off by more than 24
};
Difference Compare(const Picture& a, const Picture& b);

/// Compares with tests/engine/render/golden/<name>.png (or rewrites it when
/// AIMWELL_UPDATE_GOLDEN=1). On a mismatch the actual picture is written beside the
/// test binary as <name>.actual.png.
::testing::AssertionResult MatchesGolden(const Picture& actual, const std::string& name);

/// A WIDTH x HEIGHT context (GL 3.3 core, or GLES 3.0 when `gles`) with the random
/// numbers seeded the same for every test.
class RenderTest : public ::testing::Test, public testsupport::OffscreenRenderer {
 public:
  explicit RenderTest(bool gles = false);

  // Scene pieces.
  engine::GameObject* AddCamera(engine::Vec3 position, engine::Vec3 euler = engine::Vec3(0.0f), float fov = 60.0f);
  engine::GameObject* AddLight(engine::Vec3 euler);
  engine::MeshRenderer* AddMesh(engine::PrimitiveType type, engine::Vec3 position,
                                engine::Vec3 scale = engine::Vec3(1.0f), engine::Color color = engine::Color::White());
};

}  // namespace rendertest
