#pragma once
// Canvas: the root of a screen-overlay user interface. Its layout is made at a
// reference resolution and scaled to the window: with reference w0 x h0 and a
// screen of w x h pixels,
//   scale = 2 ^ lerp(log2(w / w0), log2(h / h0), matchWidthOrHeight)
// or, with ScreenMatchMode::Shrink, scale = min(w / w0, h / h0): the whole reference
// rectangle always fits the screen, whatever its shape.
// and the canvas rectangle is (screen size / scale) layout units; a RectTransform
// at the canvas root fills it. Canvases are drawn over the 3D view in ascending
// sortingOrder (equal orders in the order they were enabled), each one's hierarchy
// parents before children, siblings first to last.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class DrawList2D;
class Graphic;
class RectTransform;

class Canvas : public Component {
 public:
  static constexpr float REFERENCE_WIDTH = 1920.0f;
  static constexpr float REFERENCE_HEIGHT = 1080.0f;

  Vec2 referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  enum class ScreenMatchMode { MatchWidthOrHeight, Shrink };
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 scales with the width alone, 1 with the height alone; halfway by default.
  float matchWidthOrHeight = 0.5f;
  /// Higher orders draw later (on top) and take pointers first.
  int sortingOrder = 0;

  static float ScaleFor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight);
  /// The smaller of the width and height ratios.
  static float ShrinkScaleFor(Vec2 screenSize, Vec2 referenceResolution);
  /// Layout units to pixels on a screen of `screenSize` pixels, by this canvas's mode.
  float ScaleForScreen(Vec2 screenSize) const;
  /// Layout units to pixels for the current screen (Screen::width/height).
  float scaleFactor() const;
  /// The canvas rectangle in layout units for the current screen.
  Vec2 canvasSize() const;
  RectTransform* rectTransform() const;

  /// Appends the quads of the active, enabled graphics of this canvas's hierarchy
  /// for a screen of `screenSize` pixels.
  void Populate(DrawList2D& out, Vec2 screenSize) const;
  /// The topmost (last drawn) active, enabled raycast-target graphic whose
  /// rectangle holds the screen point, or nullptr.
  Graphic* Raycast(Vec2 screenPoint, Vec2 screenSize) const;

  /// Enabled canvases in drawing order (lowest sortingOrder first).
  static const std::vector<Canvas*>& ActiveCanvases();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
