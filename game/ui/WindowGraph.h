#pragma once
// WindowGraph: draws a short series of numbers (at most ten stored sessions) as a
// line graph inside a plot area: one dot per value, a line from each dot to the next
// and the value written above each dot. Every element is a UI object created as a
// child of `graphContainer`; each ShowGraph replaces the whole drawing.
//
// Geometry, in the container's units from its bottom-left corner: with W x H the
// plot size and N values, dot i sits at x = W / (N - 1) * i (W / 2 for one value) and
// y = H * v / T, where T is 100 for percentages, 1.2 x the largest value when that is
// above 0, else 120. Nothing is clamped: values below 0 lie under the area.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {
class RectTransform;
class GameObject;
}  // namespace engine

namespace aimwell {

class WindowGraph : public engine::Component {
 public:
  std::shared_ptr<const engine::Sprite> circleSprite;
  engine::Ref<engine::RectTransform> graphContainer;
  engine::Color dotColor{1, 1, 1, 1};
  float dotSize = 20.0f;
  engine::Color lineColor{1, 1, 1, 0.5f};
  float lineThickness = 3.0f;
  std::shared_ptr<engine::Font> labelFont;  // none: the text element's default font
  engine::Color labelColor{1, 1, 1, 1};
  float labelOffset = 15.0f;
  float minFontSize = 10.0f;
  float maxFontSize = 20.0f;
  float fixedLabelHeight = 30.0f;
  /// Every element of the last drawing, per value: dot, label, then the line ending at it.
  std::vector<engine::Ref<engine::GameObject>> graphObjects;

  /// The values at the plot's bottom and top edges for a series (the scale above; the
  /// bottom is 0 unless a value is negative). Screens draw their axis marks with it.
  struct Scale {
    float bottom;
    float top;
  };
  static Scale ScaleOf(const std::vector<float>& values, bool isPercentage);

  /// Draws `valueList` (absent or empty: clears the drawing only).
  void ShowGraph(const std::vector<float>* valueList, bool isPercentage);
  void ShowGraph(const std::vector<float>& valueList, bool isPercentage) { ShowGraph(&valueList, isPercentage); }

  engine::GameObject* CreateCircle(engine::Vec2 anchoredPosition);
  engine::GameObject* CreateLabel(engine::Vec2 anchoredPosition, float value, bool isPercentage, float width);
  engine::GameObject* CreateDotConnection(engine::Vec2 dotPositionA, engine::Vec2 dotPositionB);
};

/// The text of a graph label: "33.3%" for percentages, else the value rounded to the
/// nearest integer with ties to even ("2" for 2.5).
std::string GraphLabelText(float value, bool isPercentage);

}  // namespace aimwell
