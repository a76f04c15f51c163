#pragma once
// Graphic: the base of everything the user interface draws. A graphic is drawn
// while its component is enabled and its object active, under a Canvas, in the
// hierarchy's order (a parent before its children, siblings first to last).

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class DrawList2D;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  /// Whether pointers stop at this element (the event system's hit test).
  bool raycastTarget = true;

  /// A second colour multiplied into `color` when drawn; the selectables (buttons,
  /// sliders, ...) set it from their state (normal, highlighted, pressed, disabled).
  void SetStateTint(Color tint) { _stateTint = tint; }
  Color stateTint() const { return _stateTint; }
  /// The colour actually drawn: color multiplied channel by channel with the tint.
  Color shownColor() const {
    return {color.r * _stateTint.r, color.g * _stateTint.g, color.b * _stateTint.b, color.a * _stateTint.a};
  }

  RectTransform* rectTransform() const;
  /// The nearest Canvas on this object or above it, or nullptr.
  Canvas* canvas() const;

  /// Appends this graphic's quads. `rect` is the element's local rectangle and
  /// `toScreen` maps its local units to screen pixels. Must not allocate once the
  /// graphic's content is steady (the list's capacity is reused frame to frame).
  virtual void Populate(DrawList2D& out, const Rect& rect, const Affine2D& toScreen);
  /// Hit test of a point in local units; the whole rectangle by default.
  virtual bool HitTest(Vec2 localPoint, const Rect& rect) const { return rect.Contains(localPoint); }

 private:
  Color _stateTint = Color::White();
};

}  // namespace engine
