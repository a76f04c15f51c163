/*
 * Builds the vertices and indices of the primitive shapes in memory, without touching GL. Round
 * shapes are made by turning a 2D profile around the y axis in AddLatheRows, flat ones from grids
 * or single faces. The builders append to one MeshData and do not care about winding, so
 * OrientTriangles has to run last, once positions and normals are all there. Vertices are shared
 * only where the normal is shared too, which keeps the edges of the cube and the cylinder hard.
 */
#include "engine/render/Mesh.h"

#include <cmath>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;
// Tessellation of the round primitives: segments around the y axis, rings pole to
// pole (even: capsules split at the equator).
struct Tessellation {
  // At 24 x 16 a sphere has 17 rows of 25 vertices, 425 in all, and 720 triangles; at 12 x 8 it
  // has 117 vertices and 168 triangles.
  int segments;
  int rings;
};
constexpr Tessellation FULL{24, 16};
constexpr Tessellation COARSE{12, 8};

void AddVertex(MeshData& m, Vec3 p, Vec3 n) { m.vertices.push_back({p, n}); }

void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices.push_back(a);
  m.indices.push_back(b);
  m.indices.push_back(c);
}

// Rows of segments + 1 vertices (the seam is duplicated so every row closes), joined
// row to row. Triangles that collapse at a pole are left out.
void AddLatheRows(MeshData& m, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, float yOffsetTop,
                  float yOffsetBottom, int splitRow, int segments) {
  // Indices are relative to the whole mesh, so rows can be added after vertices that are already
  // there.
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  const int rows = static_cast<int>(profile.size());
  for (int r = 0; r < rows; ++r) {
    // Rows before splitRow are moved by the top offset, the others by the bottom one. A splitRow
    // equal to the row count gives every row the top offset.
    float yOff = r < splitRow ? yOffsetTop : yOffsetBottom;
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
      float c = std::cos(phi), sn = std::sin(phi);
      Vec3 p(profile[r].x * c, profile[r].y + yOff, profile[r].x * sn);
      Vec3 n(normals[r].x * c, normals[r].y, normals[r].x * sn);
      AddVertex(m, p, Vector3::Normalized(n));
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r + 1 < rows; ++r) {
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      std::uint32_t b = a + 1, c = a + stride, d = c + 1;
      // Each cell is a, b on the upper row and c, d below. This triangle has the edge a-b, which
      // shrinks to a point when the upper radius is zero; the next one has c-d and the same
      // trouble on the lower row. The threshold is not zero because the sine of a float PI is only
      // nearly zero at the bottom pole.
      if (profile[r].x > 1e-6f) AddTriangle(m, a, b, d);
      if (profile[r + 1].x > 1e-6f) AddTriangle(m, a, d, c);
    }
  }
}

// Sphere-like profile: (radius from the axis, height) from the top pole down.
void SphereProfile(int fromRing, int toRing, int rings, std::vector<Vec2>& profile, std::vector<Vec2>& normals) {
  // Both ends are included, so 0 to 16 gives 17 rows. The unit normal (sin, cos) runs from (0, 1)
  // at the top through (1, 0) at the equator, and half of it is the point on a sphere of radius
  // 0.5.
  for (int i = fromRing; i <= toRing; ++i) {
    float theta = PI * static_cast<float>(i) / static_cast<float>(rings);
    Vec2 n(std::sin(theta), std::cos(theta));
    profile.push_back(n * 0.5f);
    normals.push_back(n);
  }
}

void BuildCube(MeshData& m) {
  const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : axes) {
    // u must not be parallel to n or the cross product would vanish, so the top and bottom faces
    // take x and the others y.
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 v = Vector3::Cross(n, u);
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int i = 0; i < 4; ++i) {
      // The corners go round the face: (-,-), (+,-), (+,+), (-,+). The two triangles below rely on
      // that order to share the diagonal from 0 to 2.
      float su = (i == 1 || i == 2) ? 0.5f : -0.5f;
      float sv = (i >= 2) ? 0.5f : -0.5f;
      AddVertex(m, n * 0.5f + u * su + v * sv, n);
    }
    AddTriangle(m, base, base + 1, base + 2);
    AddTriangle(m, base, base + 2, base + 3);
  }
}

void BuildSphere(MeshData& m, Tessellation t) {
  std::vector<Vec2> profile, normals;
  SphereProfile(0, t.rings, t.rings, profile, normals);
  AddLatheRows(m, profile, normals, 0.0f, 0.0f, t.rings + 1, t.segments);
}

void BuildCapsule(MeshData& m, Tessellation t) {
  std::vector<Vec2> profile, normals;
  SphereProfile(0, t.rings / 2, t.rings, profile, normals);
  // With 16 rings this is 9: rows 0 to 8 form the upper half, moved up by 0.5, and the next 9 the
  // lower half, moved down by 0.5. The poles end up at y = 1 and y = -1.
  const int split = static_cast<int>(profile.size());
  SphereProfile(t.rings / 2, t.rings, t.rings, profile, normals);  // the equator twice: the straight wall between
  AddLatheRows(m, profile, normals, 0.5f, -0.5f, split, t.segments);
}

void BuildCylinder(MeshData& m, Tessellation t) {
  const int segments = t.segments;
  std::vector<Vec2> wall{{0.5f, 1.0f}, {0.5f, -1.0f}};
  std::vector<Vec2> wallNormals{{1, 0}, {1, 0}};
  AddLatheRows(m, wall, wallNormals, 0.0f, 0.0f, 2, segments);
  for (float side : {1.0f, -1.0f}) {
    // The caps get rim vertices of their own because their normals point along y while the wall's
    // point outwards. The rim repeats its first point at the end, so the last triangle of the fan
    // needs no wrap-around.
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    Vec3 n(0, side, 0);
    AddVertex(m, Vec3(0, side, 0), n);
    for (int s = 0; s <= segments; ++s) {
      float phi = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
      AddVertex(m, Vec3(0.5f * std::cos(phi), side, 0.5f * std::sin(phi)), n);
    }
    for (int s = 0; s < segments; ++s)
      AddTriangle(m, centre, centre + 1 + static_cast<std::uint32_t>(s), centre + 2 + static_cast<std::uint32_t>(s));
  }
}

// A square of `size` metres in the plane of u and v, split into cells x cells (so
// per-vertex lighting and fog have vertices to work with on a large floor).
void BuildFlat(MeshData& m, Vec3 u, Vec3 v, Vec3 n, float size, int cells) {
  const auto stride = static_cast<std::uint32_t>(cells + 1);
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float su = static_cast<float>(i) / static_cast<float>(cells) - 0.5f;
      const float sv = static_cast<float>(j) / static_cast<float>(cells) - 0.5f;
      AddVertex(m, (u * su + v * sv) * size, n);
    }
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // The cell's corners are a, a + 1 and the same two one stride further on; both triangles
      // share the diagonal from a to a + stride + 1.
      const std::uint32_t a = static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
      AddTriangle(m, a, a + 1, a + stride + 1);
      AddTriangle(m, a, a + stride + 1, a + stride);
    }
}

// Makes every triangle face the way its vertex normals point (see the header),
// whatever order the builders above produced.
void OrientTriangles(MeshData& m) {
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const MeshVertex& a = m.vertices[m.indices[t]];
    const MeshVertex& b = m.vertices[m.indices[t + 1]];
    const MeshVertex& c = m.vertices[m.indices[t + 2]];
    // The sum stands for the facing of the whole triangle, as the three normals differ on round
    // shapes.
    Vec3 n = a.normal + b.normal + c.normal;
    // The kept order has its cross product against the normals. On the plane, x cross z gives -y
    // against a normal of +y, so nothing is swapped; on the cube's +x face the product is +x and
    // two indices change places.
    if (Vector3::Dot(Vector3::Cross(b.position - a.position, c.position - a.position), n) > 0.0f)
      std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveType type) { return BuildPrimitiveMesh(type, MeshDetail::Full); }

MeshData BuildPrimitiveMesh(PrimitiveType type, MeshDetail detail) {
  const Tessellation t = detail == MeshDetail::Full ? FULL : COARSE;
  MeshData m;
  switch (type) {
    case PrimitiveType::Cube:
      BuildCube(m);
      break;
    case PrimitiveType::Sphere:
      BuildSphere(m, t);
      break;
    case PrimitiveType::Capsule:
      BuildCapsule(m, t);
      break;
    case PrimitiveType::Cylinder:
      BuildCylinder(m, t);
      break;
    case PrimitiveType::Plane:
      // 10 cells a side give 11 x 11 vertices and 200 triangles; the quad below is a single cell
      // facing -z.
      BuildFlat(m, Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0), 10.0f, 10);
      break;
    case PrimitiveType::Quad:
      BuildFlat(m, Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, -1), 1.0f, 1);
      break;
  }
  OrientTriangles(m);
  return m;
}

}  // namespace engine
