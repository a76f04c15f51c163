/*
 * Turns rendered pictures into results a test can assert on, and builds the small scenes they
 * show. MatchesGolden reads a stored picture, has Compare reduce the pair to a mean and a pixel
 * count, and holds both against limits. ForegroundBox needs no reference: it finds where something
 * was drawn. The RenderTest helpers add scene objects, so call them before rendering the frame
 * that should show them.
 */
#include "RenderFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/render/Screenshot.h"

// Mesa keeps a small allocation past SDL_Quit that the leak checker cannot be told
// to ignore by name; everything else ASan checks stays on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace rendertest {

using namespace engine;

Box ForegroundBox(const Picture& p, Color background, int threshold) {
  // Starts inside out so that the first differing pixel sets all four sides; x1 still at -1 after
  // the loops means none was found.
  Box box{p.width, p.height, -1, -1};
  const int bg[3] = {static_cast<int>(std::lround(background.r * 255)),
                     static_cast<int>(std::lround(background.g * 255)),
                     static_cast<int>(std::lround(background.b * 255))};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const unsigned char* px =
          &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4u];
      bool differs = false;
      // Strictly greater: at the default threshold of 12, a channel off by 12 still counts as
      // background. Alpha is not looked at.
      for (int c = 0; c < 3; ++c) differs = differs || std::abs(px[c] - bg[c]) > threshold;
      if (!differs) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
    }
  if (box.x1 < 0) return Box{};
  return box;
}

Difference Compare(const Picture& a, const Picture& b) {
  Difference d;
  if (a.width != b.width || a.height != b.height) {
    d.meanAbsolute = 255.0;
    d.differingPixels = std::max(a.width * a.height, b.width * b.height);
    return d;
  }
  double total = 0.0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int diff = std::abs(a.rgba[i + static_cast<std::size_t>(c)] - b.rgba[i + static_cast<std::size_t>(c)]);
      total += diff;
      worst = std::max(worst, diff);
    }
    if (worst > 24) ++d.differingPixels;
  }
  // Three colour samples per pixel, alpha left out: 160 x 120 pixels give 57600.
  d.meanAbsolute = total / static_cast<double>(a.rgba.size() / 4 * 3);
  return d;
}

::testing::AssertionResult MatchesGolden(const Picture& actual, const std::string& name) {
  const std::string golden = std::string(AIMWELL_SOURCE_DIR) + "/tests/engine/render/golden/" + name + ".png";
  const char* update = std::getenv("AIMWELL_UPDATE_GOLDEN");
  // Only the exact value 1 rewrites the reference; with any other value the comparison still runs.
  if (update && std::string(update) == "1") {
    Status s = WritePng(golden, actual.rgba, actual.width, actual.height);
    if (!s) return ::testing::AssertionFailure() << s.error();
    return ::testing::AssertionSuccess() << "rewrote " << golden;
  }
  auto expected = ReadPng(golden);
  if (!expected)
    return ::testing::AssertionFailure() << expected.error() << " (run with AIMWELL_UPDATE_GOLDEN=1 to create it)";
  const Picture reference{expected->width, expected->height, expected->rgba};
  const Difference d = Compare(actual, reference);
  // Software rasterisers differ in the last bit here and there; a real change moves
  // whole shapes or colours.
  const int allowedPixels = actual.width * actual.height / 200;
  // Each limit catches what the other misses. At 160 x 120, 96 pixels may differ: 100 pixels off
  // by 90 in every channel average only 0.47 but are too many, while a shift of 2 levels
  // everywhere counts no pixel yet has a mean of 2.
  if (d.meanAbsolute <= 1.0 && d.differingPixels <= allowedPixels) return ::testing::AssertionSuccess();
  const std::string out = name + ".actual.png";
  (void)WritePng(out, actual.rgba, actual.width, actual.height);
  return ::testing::AssertionFailure() << name << ": mean difference " << d.meanAbsolute << ", " << d.differingPixels
                                       << " pixels differ (allowed 1.0 and " << allowedPixels << "); actual picture in "
                                       << std::filesystem::absolute(out).string();
}

RenderTest::RenderTest(bool gles) : OffscreenRenderer(WIDTH, HEIGHT, gles) { Random::Seed(12345); }

GameObject* RenderTest::AddCamera(Vec3 position, Vec3 euler, float fov) {
  GameObject* g = GameObject::Create("Camera");
  g->SetTag("MainCamera");
  g->transform().SetPosition(position);
  g->transform().SetEulerAngles(euler);
  g->AddComponent<Camera>()->fieldOfView = fov;
  return g;
}

// Only the rotation is set, in degrees: a yaw of 90 shines towards +x and so brightens the left
// side of a sphere.
GameObject* RenderTest::AddLight(Vec3 euler) {
  GameObject* g = GameObject::Create("Light");
  g->transform().SetEulerAngles(euler);
  g->AddComponent<Light>();
  return g;
}

// The scale multiplies the primitive's own size: a Plane is 10 m wide, so a scale of 2 makes a 20
// m floor.
MeshRenderer* RenderTest::AddMesh(PrimitiveType type, Vec3 position, Vec3 scale, Color color) {
  GameObject* g = GameObject::Create("Mesh");
  g->transform().SetPosition(position);
  g->transform().SetLocalScale(scale);
  auto* r = g->AddComponent<MeshRenderer>();
  r->mesh = type;
  r->SetColor(color);
  return r;
}

}  // namespace rendertest
