/*
 * Supplies the geometry of flat drawing: a disc picture, rectangles turned about a pivot, a fitted
 * text size and the overlay's quad list. Overlay2D empties one list it keeps, then raises two sets
 * of providers on it in turn. The returned reference is to that same list, so the next Build
 * replaces its contents.
 */
#include "engine/render/Draw2D.h"

#include <cmath>

namespace engine {

std::shared_ptr<Sprite> Sprite::Circle(int size) {
  auto s = std::make_shared<Sprite>();
  s->width = s->height = size;
  s->rgba.assign(static_cast<std::size_t>(size * size * 4), 255);
  float r = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
      // Coverage fades over one pixel at the rim. For size 4, r is 2 and the corner pixel's centre
      // lies 2.12 away, giving 0.38 and an alpha of 97.
      float a = Mathf::Clamp01(r - std::sqrt(dx * dx + dy * dy) + 0.5f);
      s->rgba[static_cast<std::size_t>((y * size + x) * 4 + 3)] = static_cast<unsigned char>(std::lround(a * 255.0f));
    }
  return s;
}

void Quad2D::Rotate(float degrees, Vec2 pivot) {
  if (degrees == 0.0f) return;
  const float c = std::cos(degrees * Mathf::Deg2Rad), s = std::sin(degrees * Mathf::Deg2Rad);
  for (Vec2& p : corners) {
    const Vec2 d = p - pivot;
    p = pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
  }
}

void DrawList2D::AddRect(Vec2 min, Vec2 max, Color color, const Sprite* sprite, float degrees, Vec2 pivot) {
  Quad2D q;
  q.corners[0] = {min.x, min.y};
  q.corners[1] = {max.x, min.y};
  q.corners[2] = {max.x, max.y};
  q.corners[3] = {min.x, max.y};
  q.Rotate(degrees, pivot);
  q.color = color;
  q.sprite = sprite;
  _quads.push_back(q);
}

float Font::BestFitSize(std::string_view text, float width, float height, float minSize, float maxSize) const {
  int lo = static_cast<int>(std::ceil(minSize));
  int hi = static_cast<int>(std::floor(maxSize));
  auto fits = [&](int size) {
    const Vec2 m = Measure(text, static_cast<float>(size));
    return m.x <= width + 1e-3f && m.y <= height + 1e-3f;
  };
  // The minimum comes back even when the text does not fit at it, so callers may still see
  // overflow.
  if (hi < lo || !fits(lo)) return minSize;
  // Measure grows with the size, so the sizes that fit are a prefix of [lo, hi].
  while (lo < hi) {
    // Rounds up so that lo = mid makes progress: with 10 and 11 left, rounding down would test 10
    // forever.
    const int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return static_cast<float>(lo);
}

Overlay2D& Overlay2D::Get() { return Engine::Current().Service<Overlay2D>(); }

const DrawList2D& Overlay2D::Build(int w, int h) {
  _list.Clear();
  _providers.Raise(_list, w, h);
  _topProviders.Raise(_list, w, h);
  return _list;
}

}  // namespace engine
