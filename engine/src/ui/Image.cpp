#include "engine/ui/Image.h"

namespace engine {

Rect Image::DrawnRect(const Rect& rect) const {
  if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || rect.width <= 0.0f ||
      rect.height <= 0.0f)
    return rect;
  float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
  Rect r = rect;
  if (rect.width / rect.height > aspect) {
    r.width = rect.height * aspect;
    r.x = rect.x + (rect.width - r.width) * 0.5f;
  } else {
    r.height = rect.width / aspect;
    r.y = rect.y + (rect.height - r.height) * 0.5f;
  }
  return r;
}

void Image::Populate(DrawList2D& out, const Rect& rect, const Affine2D& toScreen) {
  Color c = shownColor();
  if (c.a <= 0.0f) return;  // invisible (a click blocker, say): nothing to draw
  Quad2D q;
  toScreen.ApplyToCorners(DrawnRect(rect), q.corners);
  // The default texture coordinates map the whole picture upright.
  q.color = c;
  q.sprite = sprite.get();
  out.Add(q);
}

}  // namespace engine
