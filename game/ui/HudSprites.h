#pragma once
// Pictures of the heads-up display, drawn at start-up (the game ships no texture
// files for them): white shapes on transparent pixels, tinted by their Image.

#include <memory>

#include "engine/render/Draw2D.h"

namespace aimwell::hudsprites {

/// A plus-shaped crosshair with a gap in the middle and a centre dot, `size` pixels.
std::shared_ptr<engine::Sprite> Crosshair(int size);
/// The hit marker: four short diagonal strokes around an empty centre, `size` pixels.
std::shared_ptr<engine::Sprite> HitMarker(int size);
/// A ring whose stroke is `thickness` (fraction of the size) wide, `size` pixels.
std::shared_ptr<engine::Sprite> Ring(int size, float thickness);

}  // namespace aimwell::hudsprites
