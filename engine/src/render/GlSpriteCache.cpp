#include "render/GlSpriteCache.h"

namespace engine {

GlSpriteCache::~GlSpriteCache() {
  for (auto& e : _entries) glDeleteTextures(1, &e.texture);
  if (_white) glDeleteTextures(1, &_white);
}

void GlSpriteCache::Upload(Entry& e, const Sprite& s, bool sameSize) {
  glBindTexture(GL_TEXTURE_2D, e.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up top row first, so texture row t = 0 is the picture's top row.
  if (sameSize)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, s.rgba.data());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.width, s.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, s.rgba.data());
  // Mipmaps keep glyphs of a large atlas smooth when text is drawn small.
  glGenerateMipmap(GL_TEXTURE_2D);
  e.pixels = s.rgba.data();
  e.width = s.width;
  e.height = s.height;
  e.version = s.version;
  ++_uploads;
}

GLuint GlSpriteCache::Get(const Sprite* sprite, long long frame) {
  const bool usable =
      sprite && sprite->width > 0 && sprite->height > 0 &&
      sprite->rgba.size() >= static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height) * 4u;
  if (!usable) {
    if (!_white) {
      const unsigned char px[4] = {255, 255, 255, 255};
      glGenTextures(1, &_white);
      glBindTexture(GL_TEXTURE_2D, _white);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return _white;
  }
  for (auto& e : _entries) {
    if (e.sprite != sprite) continue;
    e.lastUsed = frame;
    if (e.version != sprite->version || e.pixels != sprite->rgba.data() || e.width != sprite->width ||
        e.height != sprite->height)
      Upload(e, *sprite, e.width == sprite->width && e.height == sprite->height);
    return e.texture;
  }
  Entry e{sprite, nullptr, 0, 0, 0, 0, frame};
  glGenTextures(1, &e.texture);
  glBindTexture(GL_TEXTURE_2D, e.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  Upload(e, *sprite, false);
  _entries.push_back(e);
  return e.texture;
}

void GlSpriteCache::Evict(long long frame) {
  for (std::size_t i = 0; i < _entries.size();) {
    if (frame - _entries[i].lastUsed > EVICT_AFTER_FRAMES) {
      glDeleteTextures(1, &_entries[i].texture);
      _entries[i] = _entries.back();
      _entries.pop_back();
    } else {
      ++i;
    }
  }
}

}  // namespace engine
