/*
 * ShowGraph rebuilds the whole plot on each call: it destroys the objects of the previous one,
 * takes the scale from ScaleOf, and creates a dot and a label per value and a line between
 * neighbouring dots. What it creates goes into `graphObjects`, which is how the next call finds
 * it, so a new kind of object must be added there too. Positions are measured from the container's
 * bottom left corner.
 */
#include "game/ui/WindowGraph.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Trig.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/ui/NumberFormat.h"

namespace aimwell {

using engine::Vec2;

std::string GraphLabelText(float value, bool isPercentage) {
  if (isPercentage) return FormatF1(value) + "%";
  return FormatInt(engine::Mathf::RoundToInt(value));
}

namespace {
// Anchoring to the corner makes `position` a plain offset within the container. The pivot decides
// which point of the object lands there: the centre for dots, the bottom middle for labels, the
// left end for lines.
void PlaceAtBottomLeft(engine::RectTransform* rt, Vec2 pivot, Vec2 position, Vec2 size) {
  rt->SetAnchors(Vec2(0.0f, 0.0f));
  rt->pivot = pivot;
  rt->SetSize(size);
  rt->anchoredPosition = position;
}
}  // namespace

// Scores from 10 to 50 give 0 to 60; scores from -10 to 50 give -12 to 60. When no score is above
// 0 the top is 120, so top minus bottom stays positive and ShowGraph can divide by it.
WindowGraph::Scale WindowGraph::ScaleOf(const std::vector<float>& values, bool isPercentage) {
  if (values.empty()) return {0.0f, isPercentage ? 100.0f : 120.0f};
  const float M = *std::max_element(values.begin(), values.end());
  float T;
  if (isPercentage)
    T = 100.0f;
  else if (M > 0.0f)
    T = M * 1.2f;
  else
    T = 100.0f * 1.2f;
  // Below 0 the scale reaches down as far as it reaches up above the largest value
  // (a sixth of the range spare), so a negative score stays inside the plot; with no
  // negative value the bottom is 0 and the scale is the one above.
  const float m = *std::min_element(values.begin(), values.end());
  return {m < 0.0f ? m * 1.2f : 0.0f, T};
}

void WindowGraph::ShowGraph(const std::vector<float>* valueList, bool isPercentage) {
  // Clearing comes before the early return, so a null or empty list leaves a blank plot. The check
  // skips objects that are already gone.
  for (auto& obj : graphObjects)
    if (obj) engine::Destroy(obj.get());
  graphObjects.clear();
  if (!valueList || valueList->empty() || !graphContainer) return;

  const engine::Rect area = graphContainer->rect();
  const float W = area.width, H = area.height;
  const std::size_t N = valueList->size();
  const Scale scale = ScaleOf(*valueList, isPercentage);
  const float T = scale.top;
  const float B = scale.bottom;
  // N values have N - 1 gaps: 5 values across a width of 800 stand 200 apart. A single value has
  // no gap and is centred below instead.
  const float step = N >= 2 ? W / static_cast<float>(N - 1) : 0.0f;
  const float labelWidth = (W / 10.0f) * 1.2f;

  engine::GameObject* previousDot = nullptr;
  for (std::size_t i = 0; i < N; ++i) {
    const float v = (*valueList)[i];
    const float x = N == 1 ? W * 0.5f : step * static_cast<float>(i);
    // With a height of 300 and a scale from -12 to 60, the value 24 lies at 300 * 36 / 72 = 150.
    const float y = B == 0.0f ? H * (v / T) : H * ((v - B) / (T - B));
    engine::GameObject* dot = CreateCircle({x, y});
    graphObjects.emplace_back(dot);
    graphObjects.emplace_back(CreateLabel({x, y}, v, isPercentage, labelWidth));
    if (previousDot) {
      Vec2 a = previousDot->GetComponent<engine::RectTransform>()->anchoredPosition;
      Vec2 b = dot->GetComponent<engine::RectTransform>()->anchoredPosition;
      engine::GameObject* line = CreateDotConnection(a, b);
      // Behind every other child of the container: dots, labels and whatever else it holds.
      line->GetComponent<engine::RectTransform>()->SetAsFirstSibling();
      graphObjects.emplace_back(line);
    }
    previousDot = dot;
  }
}

engine::GameObject* WindowGraph::CreateCircle(Vec2 anchoredPosition) {
  engine::Image* image = engine::ui::CreateImage("circle", graphContainer->gameObject(), dotColor, circleSprite);
  PlaceAtBottomLeft(image->GetComponent<engine::RectTransform>(), {0.5f, 0.5f}, anchoredPosition, {dotSize, dotSize});
  return image->gameObject();
}

engine::GameObject* WindowGraph::CreateLabel(Vec2 anchoredPosition, float value, bool isPercentage, float width) {
  engine::Text* text =
      engine::ui::CreateText("label", graphContainer->gameObject(), GraphLabelText(value, isPercentage),
                             static_cast<int>(maxFontSize), engine::TextAnchor::LowerCenter, labelColor);
  if (labelFont) text->font = labelFont;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = static_cast<int>(minFontSize);
  text->resizeTextMaxSize = static_cast<int>(maxFontSize);
  // The pivot is the label's bottom middle, so the text stands above the dot, clear of its radius
  // by `labelOffset`.
  PlaceAtBottomLeft(text->GetComponent<engine::RectTransform>(), {0.5f, 0.0f},
                    {anchoredPosition.x, anchoredPosition.y + (dotSize * 0.5f + labelOffset)},
                    {width, fixedLabelHeight});
  return text->gameObject();
}

engine::GameObject* WindowGraph::CreateDotConnection(Vec2 dotPositionA, Vec2 dotPositionB) {
  engine::Image* image = engine::ui::CreateImage("dotConnection", graphContainer->gameObject(), lineColor);
  Vec2 delta = dotPositionB - dotPositionA;
  float distance = engine::Vector2::Magnitude(delta);
  // Two dots at the same place have no direction; the zero vector avoids a division by zero and
  // leaves the angle at 0.
  Vec2 d = distance > 0.00001f ? delta / distance : Vec2(0.0f);
  auto* rt = image->GetComponent<engine::RectTransform>();
  // The line is a thin rectangle as long as the gap, starting at the first dot and turned about
  // that end. A delta of (100, 100) gives a length of about 141.4 and an angle of 45 degrees.
  PlaceAtBottomLeft(rt, {0.0f, 0.5f}, dotPositionA, {distance, lineThickness});
  rt->localRotationZ = engine::Mathf::Atan2(d.y, d.x) * 57.29578f;
  return image->gameObject();
}

}  // namespace aimwell
