// Font on FreeType: glyphs are rasterised once at BASE_SIZE pixels into one atlas
// (white RGBA with the coverage in alpha) and scaled for every other size, so text
// of any size samples a single texture. ASCII is rasterised up front; any other
// character the first time it is laid out or measured (the atlas's version changes then).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/platform/Application.h"
#include "engine/render/Draw2D.h"
#include "render/FontAtlases.h"

namespace engine {

namespace {

// Never destroyed: fonts held by function statics may go after other statics.
std::vector<const Sprite*>& Atlases() {
  static auto* atlases = new std::vector<const Sprite*>();
  return *atlases;
}

constexpr int BASE_SIZE = 64;     // pixels per em in the atlas
constexpr int ATLAS_SIZE = 1024;  // pixels on each side
constexpr int PADDING = 4;        // empty pixels around each glyph (mipmaps blur into it)
constexpr char32_t REPLACEMENT = U'?';

float HorizontalStart(TextAnchor a, float minX, float maxX, float lineWidth) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return minX;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return (minX + maxX - lineWidth) * 0.5f;
    default:
      return maxX - lineWidth;
  }
}

float BlockTop(TextAnchor a, float minY, float maxY, float blockHeight) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
      return maxY;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return (minY + maxY + blockHeight) * 0.5f;
    default:
      return minY + blockHeight;
  }
}

// Common to both fonts: per-line widths from a per-character advance.
template <typename AdvanceFn>
Vec2 MeasureLines(std::string_view text, float lineHeight, AdvanceFn advance) {
  float widest = 0.0f, line = 0.0f;
  int lines = 1;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = utf8::Decode(text, i);
    if (cp == U'\n') {
      widest = std::max(widest, line);
      line = 0.0f;
      ++lines;
      continue;
    }
    line += advance(cp);
  }
  widest = std::max(widest, line);
  return {widest, static_cast<float>(lines) * lineHeight};
}

class FreeTypeFont final : public Font {
 public:
  ~FreeTypeFont() override {
    auto& atlases = Atlases();
    atlases.erase(std::remove(atlases.begin(), atlases.end(), &_atlas), atlases.end());
    if (_face) FT_Done_Face(_face);
    if (_library) FT_Done_FreeType(_library);
  }

  static Result<std::shared_ptr<Font>> Open(const std::string& path) {
    auto font = std::shared_ptr<FreeTypeFont>(new FreeTypeFont());
    if (FT_Init_FreeType(&font->_library) != 0)
      return Result<std::shared_ptr<Font>>::Failure("FreeType could not start");
    if (FT_New_Face(font->_library, path.c_str(), 0, &font->_face) != 0) {
      font->_face = nullptr;
      return Result<std::shared_ptr<Font>>::Failure("cannot load font " + path);
    }
    if (FT_Set_Pixel_Sizes(font->_face, 0, BASE_SIZE) != 0)
      return Result<std::shared_ptr<Font>>::Failure("font " + path + " has no scalable outlines");
    const FT_Size_Metrics& m = font->_face->size->metrics;
    font->_ascender = static_cast<float>(m.ascender) / 64.0f;
    font->_lineHeight = static_cast<float>(m.height) / 64.0f;
    font->_atlas.width = font->_atlas.height = ATLAS_SIZE;
    font->_atlas.alphaOnly = true;
    font->_atlas.rgba.assign(static_cast<std::size_t>(ATLAS_SIZE) * ATLAS_SIZE * 4u, 255);
    for (std::size_t i = 3; i < font->_atlas.rgba.size(); i += 4) font->_atlas.rgba[i] = 0;
    for (char32_t c = 32; c < 127; ++c) font->Find(c);
    font->_atlas.version = 1;
    Atlases().push_back(&font->_atlas);
    return std::shared_ptr<Font>(font);
  }

  Vec2 Measure(std::string_view text, float size) const override {
    const float scale = size / BASE_SIZE;
    return MeasureLines(text, _lineHeight * scale, [&](char32_t cp) { return Find(cp).advance * scale; });
  }

  float LineHeight(float size) const override { return _lineHeight * size / BASE_SIZE; }

  void Layout(std::string_view text, float size, Vec2 min, Vec2 max, TextAnchor alignment, Color color, float degrees,
              Vec2 pivot, DrawList2D& out) const override {
    const float scale = size / BASE_SIZE;
    const float lineHeight = _lineHeight * scale;
    const Vec2 block = Measure(text, size);
    float lineTop = BlockTop(alignment, min.y, max.y, block.y);
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
      std::size_t lineEnd = text.find('\n', lineStart);
      if (lineEnd == std::string_view::npos) lineEnd = text.size();
      const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
      float pen = HorizontalStart(alignment, min.x, max.x, Measure(line, size).x);
      const float baseline = lineTop - _ascender * scale;
      for (std::size_t i = 0; i < line.size();) {
        const Glyph& g = Find(utf8::Decode(line, i));
        if (g.width > 0 && g.height > 0) {
          Quad2D q;
          const float x0 = pen + g.bearingX * scale, y1 = baseline + g.bearingY * scale;
          const float x1 = x0 + static_cast<float>(g.width) * scale, y0 = y1 - static_cast<float>(g.height) * scale;
          q.corners[0] = {x0, y0};
          q.corners[1] = {x1, y0};
          q.corners[2] = {x1, y1};
          q.corners[3] = {x0, y1};
          constexpr float INV = 1.0f / ATLAS_SIZE;
          q.uv0 = {static_cast<float>(g.atlasX) * INV, 1.0f - static_cast<float>(g.atlasY + g.height) * INV};
          q.uv1 = {static_cast<float>(g.atlasX + g.width) * INV, 1.0f - static_cast<float>(g.atlasY) * INV};
          q.color = color;
          q.sprite = &_atlas;
          q.Rotate(degrees, pivot);
          out.Add(q);
        }
        pen += g.advance * scale;
      }
      lineTop -= lineHeight;
      lineStart = lineEnd + 1;
    }
  }

  const Sprite& atlas() const override { return _atlas; }

 private:
  struct Glyph {
    bool loaded = false;
    float advance = 0.0f;  // atlas pixels
    float bearingX = 0.0f;
    float bearingY = 0.0f;  // baseline to the bitmap's top row
    int width = 0;
    int height = 0;
    int atlasX = 0;
    int atlasY = 0;  // top row in the atlas (rows top first)
  };

  FreeTypeFont() = default;

  const Glyph& Find(char32_t cp) const {
    if (cp < _latin.size()) {
      Glyph& g = _latin[cp];
      if (!g.loaded && !Rasterise(cp, g)) return Fallback(cp);
      return g;
    }
    for (auto& [code, g] : _others)
      if (code == cp) return g;
    Glyph g;
    if (!Rasterise(cp, g)) return Fallback(cp);
    _others.emplace_back(cp, g);
    return _others.back().second;
  }

  const Glyph& Fallback(char32_t cp) const {
    if (cp == REPLACEMENT) return _latin[0];  // nothing at all: an empty glyph
    return Find(REPLACEMENT);
  }

  // Renders the glyph into free atlas space; false when the font lacks it or the
  // atlas is full (the caller shows the replacement character instead).
  bool Rasterise(char32_t cp, Glyph& g) const {
    const FT_UInt index = FT_Get_Char_Index(_face, cp);
    if (index == 0 && cp != U' ') return false;
    if (FT_Load_Glyph(_face, index, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = _face->glyph;
    const FT_Bitmap& bmp = slot->bitmap;
    const int w = static_cast<int>(bmp.width), h = static_cast<int>(bmp.rows);
    if (w > 0 && h > 0) {
      if (_shelfX + w + PADDING > ATLAS_SIZE) {
        _shelfX = PADDING;
        _shelfY += _shelfHeight + PADDING;
        _shelfHeight = 0;
      }
      if (_shelfY + h + PADDING > ATLAS_SIZE || w + 2 * PADDING > ATLAS_SIZE) {
        if (!_atlasFullLogged) Log::Warning("Font atlas is full; further characters show as '?'");
        _atlasFullLogged = true;
        return false;
      }
      g.atlasX = _shelfX;
      g.atlasY = _shelfY;
      for (int y = 0; y < h; ++y) {
        const unsigned char* src = bmp.buffer + static_cast<std::ptrdiff_t>(y) * bmp.pitch;
        unsigned char* dst =
            &_atlas.rgba[(static_cast<std::size_t>(_shelfY + y) * ATLAS_SIZE + static_cast<std::size_t>(_shelfX)) * 4u];
        for (int x = 0; x < w; ++x) dst[x * 4 + 3] = src[x];
      }
      _shelfX += w + PADDING;
      _shelfHeight = std::max(_shelfHeight, h);
      ++_atlas.version;
    }
    g.loaded = true;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.bearingX = static_cast<float>(slot->bitmap_left);
    g.bearingY = static_cast<float>(slot->bitmap_top);
    g.width = w;
    g.height = h;
    return true;
  }

  FT_Library _library = nullptr;
  FT_Face _face = nullptr;
  float _ascender = 0.0f;
  float _lineHeight = 0.0f;
  mutable Sprite _atlas;
  mutable std::array<Glyph, 256> _latin{};
  mutable std::vector<std::pair<char32_t, Glyph>> _others;
  mutable int _shelfX = PADDING, _shelfY = PADDING, _shelfHeight = 0;
  mutable bool _atlasFullLogged = false;
};

// Stands in when no font file can be read: text measures as a row of half-em boxes
// and draws nothing, so layouts stay sane.
class MissingFont final : public Font {
 public:
  MissingFont() {
    _atlas.width = _atlas.height = 1;
    _atlas.rgba = {255, 255, 255, 0};
  }
  Vec2 Measure(std::string_view text, float size) const override {
    return MeasureLines(text, LineHeight(size), [size](char32_t) { return size * 0.5f; });
  }
  float LineHeight(float size) const override { return size * 1.17f; }
  void Layout(std::string_view, float, Vec2, Vec2, TextAnchor, Color, float, Vec2, DrawList2D&) const override {}
  const Sprite& atlas() const override { return _atlas; }

 private:
  Sprite _atlas;
};

}  // namespace

const std::vector<const Sprite*>& LoadedFontAtlases() { return Atlases(); }

Result<std::shared_ptr<Font>> Font::Load(const std::string& path) { return FreeTypeFont::Open(path); }

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = [] {
    // The font ships with the game; no system folder is searched (none exists on every
    // platform, and a system's font may differ from the one the layouts were made with).
    const std::string dir = Application::assetDir();
    auto loaded = FreeTypeFont::Open((dir.empty() ? std::string(".") : dir) + "/fonts/DejaVuSans.ttf");
    if (loaded) return loaded.value();
    Log::Error("No font could be loaded (" + loaded.error() + "); text will not be drawn");
    return std::shared_ptr<Font>(std::make_shared<MissingFont>());
  }();
  return font;
}

}  // namespace engine
