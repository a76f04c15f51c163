#pragma once
// Image: a picture or a plain filled rectangle in the user interface, tinted by
// `color`. It is shown while its object is active.

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

/// A picture for images: RGBA pixels, top row first.
struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  /// A filled anti-aliased circle of `size` pixels (the graph's dots, the joystick).
  static std::shared_ptr<Sprite> Circle(int size);
};

class Image : public Graphic {
 public:
  /// None draws a plain rectangle of `color`.
  std::shared_ptr<const Sprite> sprite;
};

}  // namespace engine
