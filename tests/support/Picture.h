#pragma once
// What a frame drew, as the renderer reads it back: RGBA rows, top row first, and the
// colour measurements the render tests make on it.

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/math/Math.h"

namespace testsupport {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;

  /// The pixel at (x, y), y counted from the top row.
  engine::Color At(int x, int y) const {
    const unsigned char* p =
        &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }

  /// Mean colour of the pixels in [x0, x1) x [y0, y1) (top-row coordinates); all
  /// zero for an empty box.
  engine::Color Mean(int x0, int y0, int x1, int y1) const {
    double sum[4] = {0, 0, 0, 0};
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n)
        for (std::size_t c = 0; c < 4; ++c)
          sum[c] +=
              rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u +
                   c];
    if (n == 0) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {static_cast<float>(sum[0] / n / 255.0), static_cast<float>(sum[1] / n / 255.0),
            static_cast<float>(sum[2] / n / 255.0), static_cast<float>(sum[3] / n / 255.0)};
  }
};

/// How far apart two colours are: the sum of the red, green and blue differences
/// (alpha left out), 0 for the same colour, 3 for black against white.
inline float Distance(engine::Color a, engine::Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

}  // namespace testsupport
