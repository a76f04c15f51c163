/*
 * Builds one tinted piece of geometry from a child object, its local transform and a renderer, so
 * moving or scaling the parent carries the piece along.
 */
#include "game/scenes/PrimitiveObject.h"

namespace aimwell::gamescene {

engine::GameObject* PrimitiveObject(const char* name, engine::GameObject* parent, engine::PrimitiveType mesh,
                                    engine::Vec3 localCentre, engine::Vec3 size, engine::Color color) {
  auto* g = engine::GameObject::Create(name, parent);
  g->transform().SetLocalPosition(localCentre);
  g->transform().SetLocalScale(size);
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->mesh = mesh;
  r->SetColor(color);
  return g;
}

}  // namespace aimwell::gamescene
