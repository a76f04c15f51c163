#pragma once
// The screen (window) size.

#include "engine/math/Math.h"

namespace engine {

/// The screen (window) size in pixels.
class Screen {
 public:
  static int width();
  static int height();
  /// (width, height), for layout arithmetic.
  static Vec2 size();
};

}  // namespace engine
