#pragma once
// Image: a picture or a plain filled rectangle in the user interface, tinted by
// `color`. It is shown while its object is active and the component enabled.

#include <memory>

#include "engine/render/Draw2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  /// None draws a plain rectangle of `color`.
  std::shared_ptr<const Sprite> sprite;
};

}  // namespace engine
