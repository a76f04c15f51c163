#pragma once
// Primitive meshes in model space (metres, the game's left-handed frame: x right,
// y up, z forward), centred on the origin:
//   Cube      1 m on each side
//   Sphere    1 m across
//   Capsule   1 m across, 2 m tall along y (hemispherical ends)
//   Cylinder  1 m across, 2 m tall along y (flat caps)
//   Plane     10 m x 10 m in the xz plane, facing up
//   Quad      1 m x 1 m in the xy plane, facing back (-z), towards a camera that looks forward
// Triangles are wound counter-clockwise as seen from the side their normals face,
// on a screen with x right and y up.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;  // unit length
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

/// How finely the round primitives (sphere, capsule, cylinder) are tessellated.
/// Coarse has half the segments and rings (about a quarter of the triangles), for
/// objects that cover few pixels; the other primitives are the same at both.
enum class MeshDetail { Full, Coarse };

/// Builds the mesh of a primitive (a fresh copy each call; renderers build them once).
MeshData BuildPrimitiveMesh(PrimitiveType type);
MeshData BuildPrimitiveMesh(PrimitiveType type, MeshDetail detail);

}  // namespace engine
