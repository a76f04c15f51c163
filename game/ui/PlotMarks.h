#pragma once
// The marks plots are drawn with: dots, line segments and small labels, each a UI
// object under a plot area, placed in its units from the bottom-left corner.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

namespace aimwell::plot {

engine::GameObject* Dot(engine::GameObject* area, engine::Vec2 at, float size, engine::Color color,
                        std::shared_ptr<const engine::Sprite> sprite);
engine::GameObject* Segment(engine::GameObject* area, engine::Vec2 a, engine::Vec2 b, float thickness,
                            engine::Color color);
engine::GameObject* Mark(engine::GameObject* area, engine::Vec2 at, engine::Vec2 pivot, engine::Vec2 size,
                         const std::string& text, float fontSize, engine::Color color, engine::TextAnchor anchor);
/// Destroys every child of `area`.
void Clear(engine::GameObject* area);

}  // namespace aimwell::plot
