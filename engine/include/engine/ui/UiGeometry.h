#pragma once
// Plane geometry of the user interface: rectangles and the 2D affine maps that take
// an element's local units to its parent's and, chained, to screen pixels.

#include <cmath>

#include "engine/math/Math.h"

namespace engine {

/// An axis-aligned rectangle: (x, y) is its bottom-left corner, y up.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float _x, float _y, float w, float h) : x(_x), y(_y), width(w), height(h) {}

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  /// Edges count as inside; a rectangle of negative size contains nothing.
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }

  friend bool operator==(const Rect&, const Rect&) = default;
};

/// p' = col0 * p.x + col1 * p.y + origin.
struct Affine2D {
  Vec2 col0{1.0f, 0.0f};
  Vec2 col1{0.0f, 1.0f};
  Vec2 origin{0.0f, 0.0f};

  Vec2 Apply(Vec2 p) const { return col0 * p.x + col1 * p.y + origin; }
  Vec2 ApplyVector(Vec2 v) const { return col0 * v.x + col1 * v.y; }
  /// The corners of `r` mapped: bottom-left, bottom-right, top-right, top-left.
  void ApplyToCorners(const Rect& r, Vec2 (&corners)[4]) const {
    corners[0] = Apply({r.x, r.y});
    corners[1] = Apply({r.x + r.width, r.y});
    corners[2] = Apply({r.x + r.width, r.y + r.height});
    corners[3] = Apply({r.x, r.y + r.height});
  }

  /// (this * other).Apply(p) == this->Apply(other.Apply(p)).
  Affine2D operator*(const Affine2D& o) const { return {ApplyVector(o.col0), ApplyVector(o.col1), Apply(o.origin)}; }

  float Determinant() const { return col0.x * col1.y - col1.x * col0.y; }

  /// False (and `out` untouched) when the map collapses the plane (a zero scale).
  bool Invert(Affine2D& out) const {
    float det = Determinant();
    if (!(std::fabs(det) > 1e-12f)) return false;
    float inv = 1.0f / det;
    Affine2D r;
    r.col0 = Vec2(col1.y, -col0.y) * inv;
    r.col1 = Vec2(-col1.x, col0.x) * inv;
    r.origin = -(r.col0 * origin.x + r.col1 * origin.y);
    out = r;
    return true;
  }

  /// Translate * rotate (degrees, counter-clockwise with y up) * scale.
  static Affine2D TRS(Vec2 translation, float degrees, Vec2 scale) {
    float c = 1.0f, s = 0.0f;
    if (degrees != 0.0f) {
      c = std::cos(degrees * Mathf::Deg2Rad);
      s = std::sin(degrees * Mathf::Deg2Rad);
    }
    return {Vec2(c, s) * scale.x, Vec2(-s, c) * scale.y, translation};
  }
};

}  // namespace engine
