#pragma once
// The building block of the game scene's geometry, bots and weapon models: one
// primitive mesh per object, so each piece can be tinted (and flashed) on its own.

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Render.h"

namespace aimwell::gamescene {

/// A new child of `parent` with a MeshRenderer drawing `mesh` in `color`, at
/// `localCentre` and sized by its local scale `size` (metres for a unit primitive).
/// Colliders, layers and behaviour are the caller's.
engine::GameObject* PrimitiveObject(const char* name, engine::GameObject* parent, engine::PrimitiveType mesh,
                                    engine::Vec3 localCentre, engine::Vec3 size, engine::Color color);

}  // namespace aimwell::gamescene
