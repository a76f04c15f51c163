// Font on FreeType: glyphs are rasterised once at BASE_SIZE pixels into one atlas
// (white RGBA with the coverage in alpha) and scaled for every size above
// MAX_STRIKE_SIZE. Smaller text is drawn from a strike: an atlas of its own for that
// whole pixel size on screen, rasterised hinted at exactly that size and drawn one
// texel to one pixel, so thin stems and the dots of 'i' keep their shape (shrunk from
// the large atlas they fade or fuse). A strike is made the first time its size is laid
// out and kept while the font lives. Positions and advances always come from the large
// atlas's metrics, so laid-out text measures what Measure says at every size.
// ASCII is rasterised up front; any other character the first time it is laid out or
// measured (the atlas's version changes then).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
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

constexpr int BASE_SIZE = 64;        // pixels per em in the atlas
constexpr int ATLAS_SIZE = 1024;     // pixels on each side
constexpr int PADDING = 4;           // empty pixels around each glyph (mipmaps blur into it)
constexpr int MIN_STRIKE_SIZE = 5;   // smaller text: too small to read either way
constexpr int MAX_STRIKE_SIZE = 32;  // larger text: the large atlas shrunk at most 2:1
constexpr std::size_t MAX_STRIKES = 24;
constexpr int STRIKE_PADDING = 2;  // strikes are drawn 1:1; their mipmaps go unused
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
    atlases.erase(std::remove_if(atlases.begin(), atlases.end(),
                                 [this](const Sprite* s) {
                                   if (s == &_base.atlas) return true;
                                   for (const auto& strike : _strikes)
                                     if (s == &strike->atlas) return true;
                                   return false;
                                 }),
                  atlases.end());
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
    font->_facePixelSize = BASE_SIZE;
    const FT_Size_Metrics& m = font->_face->size->metrics;
    font->_ascender = static_cast<float>(m.ascender) / 64.0f;
    font->_lineHeight = static_cast<float>(m.height) / 64.0f;
    font->_base.Init(BASE_SIZE, ATLAS_SIZE, PADDING);
    for (char32_t c = 32; c < 127; ++c) font->Find(c);
    font->_base.atlas.version = 1;
    Atlases().push_back(&font->_base.atlas);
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
    Page* strike = StrikeFor(size);
    float lineTop = BlockTop(alignment, min.y, max.y, block.y);
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
      std::size_t lineEnd = text.find('\n', lineStart);
      if (lineEnd == std::string_view::npos) lineEnd = text.size();
      const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
      float pen = HorizontalStart(alignment, min.x, max.x, Measure(line, size).x);
      const float baseline = lineTop - _ascender * scale;
      for (std::size_t i = 0; i < line.size();) {
        const char32_t cp = utf8::Decode(line, i);
        const Glyph& g = Find(cp);
        // A strike's glyph sits on whole pixels, one texel to a pixel; a character its
        // atlas has no room for is drawn scaled from the large atlas.
        const Glyph* small = strike ? FindIn(*strike, cp) : nullptr;
        if (small && small->width > 0 && small->height > 0) {
          const float x0 = std::round(pen) + small->bearingX;
          const float y1 = std::round(baseline) + small->bearingY;
          AddGlyph(*strike, *small, x0, y1, 1.0f, color, degrees, pivot, out);
        } else if (!small && g.width > 0 && g.height > 0) {
          AddGlyph(_base, g, pen + g.bearingX * scale, baseline + g.bearingY * scale, scale, color, degrees, pivot,
                   out);
        }
        pen += g.advance * scale;
      }
      lineTop -= lineHeight;
      lineStart = lineEnd + 1;
    }
  }

  const Sprite& atlas() const override { return _base.atlas; }

 private:
  struct Glyph {
    bool loaded = false;
    float advance = 0.0f;  // pixels of the page's size
    float bearingX = 0.0f;
    float bearingY = 0.0f;  // baseline to the bitmap's top row
    int width = 0;
    int height = 0;
    int atlasX = 0;
    int atlasY = 0;  // top row in the atlas (rows top first)
  };

  // One atlas of glyphs rasterised at one pixel size, packed in shelves.
  struct Page {
    int pixelSize = 0;
    int side = 0;
    int padding = 0;
    Sprite atlas;
    std::array<Glyph, 256> latin{};
    std::vector<std::pair<char32_t, Glyph>> others;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool fullLogged = false;

    void Init(int size, int atlasSide, int pad) {
      pixelSize = size;
      side = atlasSide;
      padding = pad;
      shelfX = shelfY = pad;
      atlas.width = atlas.height = atlasSide;
      atlas.alphaOnly = true;
      atlas.rgba.assign(static_cast<std::size_t>(atlasSide) * static_cast<std::size_t>(atlasSide) * 4u, 255);
      for (std::size_t i = 3; i < atlas.rgba.size(); i += 4) atlas.rgba[i] = 0;
    }
  };

  FreeTypeFont() = default;

  static void AddGlyph(const Page& page, const Glyph& g, float x0, float y1, float scale, Color color, float degrees,
                       Vec2 pivot, DrawList2D& out) {
    Quad2D q;
    const float x1 = x0 + static_cast<float>(g.width) * scale, y0 = y1 - static_cast<float>(g.height) * scale;
    q.corners[0] = {x0, y0};
    q.corners[1] = {x1, y0};
    q.corners[2] = {x1, y1};
    q.corners[3] = {x0, y1};
    const float inv = 1.0f / static_cast<float>(page.side);
    q.uv0 = {static_cast<float>(g.atlasX) * inv, 1.0f - static_cast<float>(g.atlasY + g.height) * inv};
    q.uv1 = {static_cast<float>(g.atlasX + g.width) * inv, 1.0f - static_cast<float>(g.atlasY) * inv};
    q.color = color;
    q.sprite = &page.atlas;
    q.Rotate(degrees, pivot);
    out.Add(q);
  }

  // The strike for text `size` pixels tall on screen, made (with ASCII in it) the first
  // time that whole size is met; null above MAX_STRIKE_SIZE, below MIN_STRIKE_SIZE or
  // once MAX_STRIKES sizes are in use (the large atlas serves then).
  Page* StrikeFor(float size) const {
    if (!(size >= MIN_STRIKE_SIZE - 0.5f && size < MAX_STRIKE_SIZE + 0.5f)) return nullptr;
    const int pixels = static_cast<int>(std::lround(size));
    for (const auto& strike : _strikes)
      if (strike->pixelSize == pixels) return strike.get();
    if (_strikes.size() >= MAX_STRIKES) return nullptr;
    auto strike = std::make_unique<Page>();
    strike->Init(pixels, pixels <= 16 ? 256 : 512, STRIKE_PADDING);
    for (char32_t c = 32; c < 127; ++c) FindIn(*strike, c);
    strike->atlas.version = 1;
    Atlases().push_back(&strike->atlas);
    _strikes.push_back(std::move(strike));
    return _strikes.back().get();
  }

  // A glyph of the large atlas: the replacement character when the font lacks it or
  // the atlas is full.
  const Glyph& Find(char32_t cp) const {
    const Glyph* g = FindIn(_base, cp);
    if (g) return *g;
    if (cp == REPLACEMENT) return _base.latin[0];  // nothing at all: an empty glyph
    return Find(REPLACEMENT);
  }

  // The page's glyph of `cp` (its replacement character when the font lacks `cp`);
  // null when the page has no room for it.
  const Glyph* FindIn(Page& page, char32_t cp) const {
    if (cp < page.latin.size()) {
      Glyph& g = page.latin[cp];
      if (g.loaded) return &g;
    } else {
      for (auto& [code, g] : page.others)
        if (code == cp) return &g;
    }
    Glyph g;
    switch (Rasterise(page, cp, g)) {
      case Raster::Done:
        break;
      case Raster::Full:
        return nullptr;
      case Raster::Missing:
        if (cp == REPLACEMENT) return &page.latin[0];
        return FindIn(page, REPLACEMENT);
    }
    if (cp < page.latin.size()) return &(page.latin[cp] = g);
    page.others.emplace_back(cp, g);
    return &page.others.back().second;
  }

  enum class Raster { Done, Missing, Full };

  // Renders the glyph into free space of the page's atlas.
  Raster Rasterise(Page& page, char32_t cp, Glyph& g) const {
    const FT_UInt index = FT_Get_Char_Index(_face, cp);
    if (index == 0 && cp != U' ') return Raster::Missing;
    if (_facePixelSize != page.pixelSize) {
      if (FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(page.pixelSize)) != 0) return Raster::Missing;
      _facePixelSize = page.pixelSize;
    }
    // Hinted (FreeType's default) at the page's size: outlines fitted to its pixel grid.
    if (FT_Load_Glyph(_face, index, FT_LOAD_RENDER) != 0) return Raster::Missing;
    const FT_GlyphSlot slot = _face->glyph;
    const FT_Bitmap& bmp = slot->bitmap;
    const int w = static_cast<int>(bmp.width), h = static_cast<int>(bmp.rows);
    const int pad = page.padding, side = page.side;
    if (w > 0 && h > 0) {
      if (page.shelfX + w + pad > side) {
        page.shelfX = pad;
        page.shelfY += page.shelfHeight + pad;
        page.shelfHeight = 0;
      }
      if (page.shelfY + h + pad > side || w + 2 * pad > side) {
        if (!page.fullLogged)
          Log::Warning(page.pixelSize == BASE_SIZE ? "Font atlas is full; further characters show as '?'"
                                                   : "Font atlas for " + std::to_string(page.pixelSize) +
                                                         " px is full; further characters are drawn scaled");
        page.fullLogged = true;
        return Raster::Full;
      }
      g.atlasX = page.shelfX;
      g.atlasY = page.shelfY;
      for (int y = 0; y < h; ++y) {
        const unsigned char* src = bmp.buffer + static_cast<std::ptrdiff_t>(y) * bmp.pitch;
        unsigned char* dst =
            &page.atlas.rgba[(static_cast<std::size_t>(page.shelfY + y) * static_cast<std::size_t>(side) +
                              static_cast<std::size_t>(page.shelfX)) *
                             4u];
        for (int x = 0; x < w; ++x) dst[x * 4 + 3] = src[x];
      }
      page.shelfX += w + pad;
      page.shelfHeight = std::max(page.shelfHeight, h);
      ++page.atlas.version;
    }
    g.loaded = true;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.bearingX = static_cast<float>(slot->bitmap_left);
    g.bearingY = static_cast<float>(slot->bitmap_top);
    g.width = w;
    g.height = h;
    return Raster::Done;
  }

  FT_Library _library = nullptr;
  FT_Face _face = nullptr;
  mutable int _facePixelSize = 0;  // the size FreeType is set to
  float _ascender = 0.0f;
  float _lineHeight = 0.0f;
  mutable Page _base;
  mutable std::vector<std::unique_ptr<Page>> _strikes;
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
