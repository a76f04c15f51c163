#pragma once
// A mesh drawn for its object: one of the primitive shapes, with its own material.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

/// A renderer's own material: changing it tints only this renderer.
struct Material {
  Color color = Color::White();
  bool unlit = false;
  bool additive = false;  // drawn after opaque meshes, adding light (flashes, glows)
  bool grid = true;       // planes only: a faint 1 m checker and grid lines (floors read as floors)
};

class MeshRenderer : public Component {
 public:
  PrimitiveType mesh = PrimitiveType::Cube;
  Material& material() { return _material; }
  const Material& material() const { return _material; }
  Color color() const { return _material.color; }
  void SetColor(Color c) { _material.color = c; }

 private:
  Material _material;
};

}  // namespace engine
