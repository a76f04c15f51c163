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
      float a = Mathf::Clamp01(r - std::sqrt(dx * dx + dy * dy) + 0.5f);
      s->rgba[static_cast<std::size_t>((y * size + x) * 4 + 3)] = static_cast<unsigned char>(a * 255.0f + 0.5f);
    }
  return s;
}

void DrawList2D::AddRect(Vec2 min, Vec2 max, Color color, const Sprite* sprite, float degrees, Vec2 pivot) {
  Quad2D q;
  q.corners[0] = {min.x, min.y};
  q.corners[1] = {max.x, min.y};
  q.corners[2] = {max.x, max.y};
  q.corners[3] = {min.x, max.y};
  if (degrees != 0.0f) {
    float c = std::cos(degrees * Mathf::Deg2Rad), s = std::sin(degrees * Mathf::Deg2Rad);
    for (auto& p : q.corners) {
      Vec2 d = p - pivot;
      p = pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
  }
  q.color = color;
  q.sprite = sprite;
  quads_.push_back(q);
}

Overlay2D& Overlay2D::Get() { return Engine::Current().Service<Overlay2D>(); }

HandlerId Overlay2D::AddProvider(Provider p) {
  providers_.push_back({++last_, std::move(p)});
  return last_;
}

void Overlay2D::RemoveProvider(HandlerId id) {
  std::erase_if(providers_, [id](const Entry& e) { return e.id == id; });
}

const DrawList2D& Overlay2D::Build(int w, int h) {
  list_.Clear();
  for (std::size_t i = 0; i < providers_.size(); ++i) providers_[i].fn(list_, w, h);
  return list_;
}

}  // namespace engine
