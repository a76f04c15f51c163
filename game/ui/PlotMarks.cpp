/*
 * Builds plot marks as UI objects that share one placement rule: both anchors sit at the area's
 * bottom-left corner, and the pivot decides which point of the mark lands on the given position.
 * The marks are not raycast targets, so they do not take presses meant for what lies beneath. They
 * stay until Clear destroys the area's children, so a redraw has to start with it.
 */
#include "game/ui/PlotMarks.h"

#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace aimwell::plot {
namespace {
void AtBottomLeft(engine::RectTransform* rt, engine::Vec2 pivot, engine::Vec2 at, engine::Vec2 size) {
  rt->anchorMin = {0.0f, 0.0f};
  rt->anchorMax = {0.0f, 0.0f};
  rt->pivot = pivot;
  rt->anchoredPosition = at;
  rt->SetSize(size);
}
}  // namespace

engine::GameObject* Dot(engine::GameObject* area, engine::Vec2 at, float size, engine::Color color,
                        std::shared_ptr<const engine::Sprite> sprite) {
  engine::Image* image = engine::ui::CreateImage("dot", area, color, std::move(sprite));
  image->raycastTarget = false;
  AtBottomLeft(image->rectTransform(), {0.5f, 0.5f}, at, {size, size});
  return image->gameObject();
}

engine::GameObject* Segment(engine::GameObject* area, engine::Vec2 a, engine::Vec2 b, float thickness,
                            engine::Color color) {
  engine::Image* image = engine::ui::CreateImage("segment", area, color);
  image->raycastTarget = false;
  const engine::Vec2 d = b - a;
  const float length = engine::Vector2::Magnitude(d);
  // The pivot is the middle of the left edge, placed on `a`, so the rotation below swings the far
  // end onto `b`.
  AtBottomLeft(image->rectTransform(), {0.0f, 0.5f}, a, {length, thickness});
  // Radians to degrees: a difference of (10, 10) gives 45.
  image->rectTransform()->localRotationZ = std::atan2(d.y, d.x) * 57.29578f;
  return image->gameObject();
}

engine::GameObject* Mark(engine::GameObject* area, engine::Vec2 at, engine::Vec2 pivot, engine::Vec2 size,
                         const std::string& text, float fontSize, engine::Color color, engine::TextAnchor anchor) {
  engine::Text* label = engine::ui::CreateText("mark", area, text, static_cast<int>(fontSize), anchor, color);
  label->raycastTarget = false;
  AtBottomLeft(label->rectTransform(), pivot, at, size);
  return label->gameObject();
}

void Clear(engine::GameObject* area) {
  // Gathered first, so that destroying a child cannot disturb the list being walked.
  std::vector<engine::GameObject*> children;
  for (engine::Transform* child : area->transform().children()) children.push_back(child->gameObject());
  for (engine::GameObject* child : children) engine::Destroy(child);
}

}  // namespace aimwell::plot
