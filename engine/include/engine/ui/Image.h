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
  /// Fits the picture inside the rectangle keeping its width-to-height ratio,
  /// centred, instead of stretching it. Ignored without a picture.
  bool preserveAspect = false;

  void Populate(DrawList2D& out, const Rect& rect, const Affine2D& toScreen) override;
  /// The part of `rect` the picture covers (all of it unless preserveAspect).
  Rect DrawnRect(const Rect& rect) const;
};

}  // namespace engine
