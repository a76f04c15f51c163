#pragma once
// RectTransform: the layout of a user-interface element inside its parent's
// rectangle. Every UI object carries one; the object's Transform holds the
// hierarchy, and the sibling order (Transform child order) is the drawing order.
//
// Units are the canvas's layout units (screen pixels divided by the canvas scale).
// An element's local frame has its origin at its pivot: rect() is relative to it.
// In the parent's local frame the pivot sits at
//   lerp(anchorMinPoint, anchorMaxPoint, pivot) + anchoredPosition
// where the anchor points are anchorMin/anchorMax as fractions of the parent's
// rectangle, and the size is (anchorMaxPoint - anchorMinPoint) + sizeDelta.
// The element is then rotated by localRotationZ and scaled by localScale about its
// pivot. The Transform's own position, rotation and scale are not used by the UI.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};             // fractions of this element's own rectangle
  Vec2 anchoredPosition{0.0f, 0.0f};  // pivot relative to the anchors' reference point
  Vec2 sizeDelta{100.0f, 100.0f};     // size minus the anchors' span
  float localRotationZ = 0.0f;        // degrees, counter-clockwise with y up, about the pivot
  Vec2 localScale{1.0f, 1.0f};

  /// The local rectangle relative to the pivot, from the current layout of the chain.
  Rect rect() const;
  /// Shorthand for rect().size().
  Vec2 size() const;

  /// Both anchors at once.
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  void SetAnchors(Vec2 both) { SetAnchors(both, both); }
  /// Stretches over the parent, inset by the offsets (bottom-left, top-right; a
  /// positive top-right offset grows beyond the parent).
  void Stretch(Vec2 offsetMin = Vec2(0.0f), Vec2 offsetMax = Vec2(0.0f));

  /// Edges of the rectangle relative to the anchor points.
  Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
  void SetOffsets(Vec2 min, Vec2 max);

  /// Makes the rectangle `size` long along `axis` with the current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Both axes with the current anchors (for anchors that meet: sizeDelta = size).
  void SetSize(Vec2 size);

  /// Local units to the parent's local units (pivot at the origin of the local frame).
  Affine2D localToParent() const;
  /// Local units to screen pixels (bottom-left origin), through every ancestor.
  Affine2D localToScreen() const;
  /// Corners in screen pixels: bottom-left, bottom-right, top-right, top-left.
  void GetScreenCorners(Vec2 (&corners)[4]) const;
  /// Same as GetScreenCorners: an overlay canvas's world is the screen.
  void GetWorldCorners(Vec2 (&corners)[4]) const { GetScreenCorners(corners); }

  /// The parent element's RectTransform, or nullptr at the root of a canvas.
  RectTransform* parentRect() const;
  /// Reparents keeping the local layout (anchors, position, size), like every UI reparent.
  void SetParent(RectTransform* parent);

  // Sibling order is the Transform's: the first child is drawn first (behind).
  void SetAsFirstSibling();
  void SetAsLastSibling();
  void SetSiblingIndex(int index);
  int GetSiblingIndex() const;

  /// Converts a screen point (pixels, bottom-left origin) to `rect`'s local frame
  /// (relative to its pivot, in its own units, undoing the rotation and scale of the
  /// whole chain), for screen-overlay canvases (no camera). False when `rect` is null
  /// or the chain collapses (a zero scale); `localPoint` is then left unchanged.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screenPoint, Vec2& localPoint);
  /// Whether the screen point lies inside the element's rectangle.
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screenPoint);

  // --- layout resolution (used by Canvas, EventSystem and graphics) ---
  /// This element's rectangle and local-to-parent map given its parent's rectangle.
  void ResolveIn(const Rect& parentRect, Rect& outRect, Affine2D& outToParent) const;
  /// The whole chain up to the canvas root (or the screen when there is no canvas),
  /// with the screen of `screenSize` pixels.
  void Resolve(Vec2 screenSize, Rect& outRect, Affine2D& outToScreen) const;
};

}  // namespace engine
