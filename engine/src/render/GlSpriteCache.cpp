#include "render/GlSpriteCache.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace engine {

GlSpriteCache::~GlSpriteCache() {
  for (auto& e : _entries) glDeleteTextures(1, &e.texture);
  if (_white) glDeleteTextures(1, &_white);
}

namespace {

std::size_t Bytes(int width, int height, int channels) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels);
}

// Rows [rowBegin, rowEnd) of the mipmap level below `src` (width x height): each texel
// the rounded mean of a 2x2 block (the last row or column repeats on odd sizes).
void HalveRows(const unsigned char* src, int width, int height, int channels, unsigned char* dst, int outWidth,
               int rowBegin, int rowEnd) {
  const auto at = [&](int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
           static_cast<std::size_t>(channels);
  };
  std::size_t o = Bytes(outWidth, rowBegin, channels);
  for (int y = rowBegin; y < rowEnd; ++y) {
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < outWidth; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const std::size_t a = at(x0, y0), b = at(x1, y0), c = at(x0, y1), d = at(x1, y1);
      for (int k = 0; k < channels; ++k)
        dst[o++] = static_cast<unsigned char>((src[a + k] + src[b + k] + src[c + k] + src[d + k] + 2) / 4);
    }
  }
}

int Half(int size) { return std::max(size / 2, 1); }

// WebGL 2 has no texture swizzle (OpenGL ES 3.0 and OpenGL 3.3 do): there an
// alpha-only picture goes up as RGBA, white with its alpha, as it is kept.
bool SwizzleAvailable() {
  static const bool available = [] {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return !(version && std::strstr(version, "WebGL"));
  }();
  return available;
}

}  // namespace

void GlSpriteCache::Upload(Entry& e, const Sprite& s, bool sameSize) {
  glBindTexture(GL_TEXTURE_2D, e.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool oneChannel = s.alphaOnly && SwizzleAvailable();
  const int channels = oneChannel ? 1 : 4;
  const GLenum format = oneChannel ? GL_RED : GL_RGBA;
  const GLint internal = oneChannel ? GL_R8 : GL_RGBA8;
  if (oneChannel) {
    // The picture's alpha, sampled as white with that alpha.
    _level.resize(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height));
    for (std::size_t i = 0; i < _level.size(); ++i) _level[i] = s.rgba[i * 4u + 3u];
  } else {
    _level.assign(s.rgba.begin(), s.rgba.begin() + static_cast<std::ptrdiff_t>(Bytes(s.width, s.height, 4)));
  }
  // A picture of the same size and kind sends only the band of rows that changed (a
  // font atlas gains a few glyphs on one shelf), and only that band's rows of each
  // smaller level are averaged again from the chain kept from the last upload.
  const bool reuse = sameSize && e.alphaOnly == s.alphaOnly && !e.levels.empty();
  int first = 0, last = s.height - 1;  // the rows of the current level to send
  if (reuse) {
    const std::size_t row = Bytes(s.width, 1, channels);
    const unsigned char* now = _level.data();
    const unsigned char* was = e.levels[0].data();
    const auto same = [&](int y) {
      const std::size_t at = row * static_cast<std::size_t>(y);
      return std::equal(now + at, now + at + row, was + at);
    };
    while (first <= last && same(first)) ++first;
    while (last >= first && same(last)) --last;
    if (first > last) {  // the same pixels
      Remember(e, s);
      return;
    }
  } else if (SwizzleAvailable()) {
    e.levels.resize(1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, s.alphaOnly ? GL_ONE : GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, s.alphaOnly ? GL_ONE : GL_GREEN);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, s.alphaOnly ? GL_ONE : GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, s.alphaOnly ? GL_RED : GL_ALPHA);
  } else {
    e.levels.resize(1);
  }
  e.levels[0].swap(_level);  // the old top level's buffer is the next upload's scratch
  // Rows go up top row first, so texture row t = 0 is the picture's top row. Mipmaps
  // keep glyphs of a large atlas smooth when text is drawn small.
  int w = s.width, h = s.height;
  std::size_t level = 0;
  for (;;) {
    const unsigned char* pixels = e.levels[level].data();
    const auto glLevel = static_cast<GLint>(level);
    if (reuse)
      glTexSubImage2D(GL_TEXTURE_2D, glLevel, 0, first, w, last - first + 1, format, GL_UNSIGNED_BYTE,
                      pixels + Bytes(w, first, channels));
    else
      glTexImage2D(GL_TEXTURE_2D, glLevel, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    if (w == 1 && h == 1) break;
    const int nw = Half(w), nh = Half(h);
    if (e.levels.size() <= level + 1) e.levels.emplace_back();
    e.levels[level + 1].resize(Bytes(nw, nh, channels));
    // Row y of the next level is averaged from rows 2y and 2y + 1 of this one.
    first = std::min(first / 2, nh - 1);
    last = std::min(last / 2, nh - 1);
    HalveRows(e.levels[level].data(), w, h, channels, e.levels[level + 1].data(), nw, first, last + 1);
    w = nw;
    h = nh;
    ++level;
  }
  if (!reuse) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(level));
  Remember(e, s);
}

void GlSpriteCache::Remember(Entry& e, const Sprite& s) {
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

void GlSpriteCache::Keep(const std::vector<const Sprite*>& sprites, long long frame) {
  for (auto& e : _entries) e.kept = false;
  for (const Sprite* sprite : sprites) {
    (void)Get(sprite, frame);
    for (auto& e : _entries)
      if (e.sprite == sprite) e.kept = true;
  }
}

void GlSpriteCache::Evict(long long frame) {
  for (std::size_t i = 0; i < _entries.size();) {
    if (!_entries[i].kept && frame - _entries[i].lastUsed > EVICT_AFTER_FRAMES) {
      glDeleteTextures(1, &_entries[i].texture);
      _entries[i] = std::move(_entries.back());
      _entries.pop_back();
    } else {
      ++i;
    }
  }
}

}  // namespace engine
