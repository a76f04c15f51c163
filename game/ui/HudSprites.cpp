/*
 * Draws the sprites from shape tests instead of image data. Each public function hands Rasterise a
 * test that says whether a point lies in the shape, and Rasterise samples it several times per
 * pixel and turns the share of hits into alpha. Shapes are given in coordinates from -1 to 1, so
 * they scale with the requested size.
 */
#include "game/ui/HudSprites.h"

#include <cmath>
#include <cstddef>

namespace aimwell::hudsprites {
namespace {

constexpr int SUBSAMPLES = 4;  // per axis, for the anti-aliased edges

// `inside(u, v)` takes coordinates from -1 to 1 across the picture, y up.
template <typename Inside>
std::shared_ptr<engine::Sprite> Rasterise(int size, const Inside& inside) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->width = sprite->height = size;
  // Fills all four channels with 255; only alpha is rewritten below, so edge pixels stay white and
  // do not darken when blended.
  sprite->rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u, 255);
  const float n = static_cast<float>(size);
  for (int row = 0; row < size; ++row)
    for (int x = 0; x < size; ++x) {
      int covered = 0;
      for (int sy = 0; sy < SUBSAMPLES; ++sy)
        for (int sx = 0; sx < SUBSAMPLES; ++sx) {
          // Samples sit at the centres of a 4 by 4 grid, at 0.125, 0.375, 0.625 and 0.875 of the
          // pixel.
          const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / SUBSAMPLES;
          const float py = static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / SUBSAMPLES;
          const float u = px / n * 2.0f - 1.0f;
          const float v = 1.0f - py / n * 2.0f;  // rows run top to bottom
          if (inside(u, v)) ++covered;
        }
      const std::size_t alpha = (static_cast<std::size_t>(row) * static_cast<std::size_t>(size) + x) * 4u + 3u;
      // With 8 of the 16 samples inside, alpha is 8 * 255 / 16 = 127; all 16 give exactly 255.
      sprite->rgba[alpha] = static_cast<unsigned char>(covered * 255 / (SUBSAMPLES * SUBSAMPLES));
    }
  return sprite;
}

}  // namespace

std::shared_ptr<engine::Sprite> Crosshair(int size) {
  return Rasterise(size, [](float u, float v) {
    const float au = std::fabs(u), av = std::fabs(v);
    constexpr float HALF_WIDTH = 0.09f, GAP = 0.3f, DOT = 0.1f;
    const bool horizontalBar = av <= HALF_WIDTH && au >= GAP;
    const bool verticalBar = au <= HALF_WIDTH && av >= GAP;
    return horizontalBar || verticalBar || (u * u + v * v <= DOT * DOT);
  });
}

std::shared_ptr<engine::Sprite> HitMarker(int size) {
  return Rasterise(size, [](float u, float v) {
    // Distance from the nearer diagonal, and how far along it.
    const float along = (std::fabs(u) + std::fabs(v)) * 0.70710678f;
    // Taking absolute values folds the four strokes onto one diagonal. The point (0.5, -0.5) has
    // along 0.707 and across 0, so it is drawn; the centre has along 0 and stays empty.
    const float across = std::fabs(std::fabs(u) - std::fabs(v)) * 0.70710678f;
    return across <= 0.08f && along >= 0.35f && along <= 1.0f;
  });
}

std::shared_ptr<engine::Sprite> Ring(int size, float thickness) {
  return Rasterise(size, [thickness](float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    // The picture is 2 units wide, so a fraction of its size counts double here: thickness 0.1
    // gives an inner radius of 0.8, a 10 pixel stroke at size 100.
    return r <= 1.0f && r >= 1.0f - 2.0f * thickness;
  });
}

}  // namespace aimwell::hudsprites
