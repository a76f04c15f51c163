#include "render/GlSpriteCache.h"

#include <algorithm>
#include <cstddef>

namespace engine {

GlSpriteCache::~GlSpriteCache() {
  for (auto& e : _entries) glDeleteTextures(1, &e.texture);
  if (_white) glDeleteTextures(1, &_white);
}

namespace {
// One mipmap level from the one above it: each texel the rounded mean of a 2x2 block
// (the last row or column repeats on odd sizes).
void Halve(const std::vector<unsigned char>& src, int width, int height, int channels, std::vector<unsigned char>& dst,
           int& outWidth, int& outHeight) {
  outWidth = std::max(width / 2, 1);
  outHeight = std::max(height / 2, 1);
  dst.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) *
             static_cast<std::size_t>(channels));
  const auto at = [&](int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
           static_cast<std::size_t>(channels);
  };
  std::size_t o = 0;
  for (int y = 0; y < outHeight; ++y) {
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < outWidth; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const std::size_t a = at(x0, y0), b = at(x1, y0), c = at(x0, y1), d = at(x1, y1);
      for (int k = 0; k < channels; ++k)
        dst[o++] = static_cast<unsigned char>((src[a + k] + src[b + k] + src[c + k] + src[d + k] + 2) / 4);
    }
  }
}
}  // namespace

void GlSpriteCache::Upload(Entry& e, const Sprite& s, bool sameSize) {
  glBindTexture(GL_TEXTURE_2D, e.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int channels = s.alphaOnly ? 1 : 4;
  const GLenum format = s.alphaOnly ? GL_RED : GL_RGBA;
  const GLint internal = s.alphaOnly ? GL_R8 : GL_RGBA8;
  if (s.alphaOnly) {
    // The picture's alpha, sampled as white with that alpha.
    _level.resize(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height));
    for (std::size_t i = 0; i < _level.size(); ++i) _level[i] = s.rgba[i * 4u + 3u];
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  } else {
    _level.assign(s.rgba.begin(),
                  s.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(s.width) *
                                                               static_cast<std::size_t>(s.height) * 4u));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_GREEN);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ALPHA);
  }
  // Rows go up top row first, so texture row t = 0 is the picture's top row. Mipmaps
  // keep glyphs of a large atlas smooth when text is drawn small.
  const bool reuse = sameSize && e.alphaOnly == s.alphaOnly;
  int w = s.width, h = s.height, level = 0;
  for (;;) {
    if (reuse)
      glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, format, GL_UNSIGNED_BYTE, _level.data());
    else
      glTexImage2D(GL_TEXTURE_2D, level, internal, w, h, 0, format, GL_UNSIGNED_BYTE, _level.data());
    if (w == 1 && h == 1) break;
    int nw = 0, nh = 0;
    Halve(_level, w, h, channels, _next, nw, nh);
    _level.swap(_next);
    w = nw;
    h = nh;
    ++level;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
  e.pixels = s.rgba.data();
  e.width = s.width;
  e.height = s.height;
  e.version = s.version;
  e.alphaOnly = s.alphaOnly;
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
        e.height != sprite->height || e.alphaOnly != sprite->alphaOnly)
      Upload(e, *sprite, e.width == sprite->width && e.height == sprite->height);
    return e.texture;
  }
  Entry e{sprite, nullptr, 0, 0, 0, 0, frame, false};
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
