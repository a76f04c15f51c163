#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

Text::Text() : font(Font::Default()) {}

const Font* Text::ResolvedFont() const { return font.get(); }

float Text::shownFontSize() const {
  if (!resizeTextForBestFit) return static_cast<float>(fontSize);
  const Font* f = ResolvedFont();
  const RectTransform* rt = rectTransform();
  if (!f || !rt) return static_cast<float>(resizeTextMinSize);
  Rect r = rt->rect();
  return f->BestFitSize(text, r.width, r.height, static_cast<float>(resizeTextMinSize),
                        static_cast<float>(resizeTextMaxSize));
}

Vec2 Text::preferredSize() const {
  const Font* f = ResolvedFont();
  return f ? f->Measure(text, shownFontSize()) : Vec2(0.0f);
}

void Text::Populate(DrawList2D& out, const Rect& rect, const Affine2D& toScreen) {
  const Font* f = ResolvedFont();
  if (!f || text.empty()) return;
  // The rectangle on screen: scaled by the chain, rotated about its bottom-left corner.
  float sx = std::sqrt(toScreen.col0.x * toScreen.col0.x + toScreen.col0.y * toScreen.col0.y);
  float sy = std::sqrt(toScreen.col1.x * toScreen.col1.x + toScreen.col1.y * toScreen.col1.y);
  float degrees = std::atan2(toScreen.col0.y, toScreen.col0.x) * Mathf::Rad2Deg;
  Vec2 min = toScreen.Apply(rect.min());
  Vec2 max = min + Vec2(rect.width * sx, rect.height * sy);
  Color c = shownColor();

  bool same = _cacheValid && _cachedFont == f && _cachedMin == min && _cachedMax == max && _cachedDegrees == degrees &&
              _cachedColor == c && _cachedAlignment == alignment && _cachedBestFit == resizeTextForBestFit &&
              _cachedFontSize == fontSize && _cachedMinSize == resizeTextMinSize &&
              _cachedMaxSize == resizeTextMaxSize && _cachedText == text;
  if (!same) {
    float size = resizeTextForBestFit
                     ? f->BestFitSize(text, rect.width, rect.height, static_cast<float>(resizeTextMinSize),
                                      static_cast<float>(resizeTextMaxSize))
                     : static_cast<float>(fontSize);
    _quads.Clear();
    _cachedPixelSize = size * sy;
    if (c.a > 0.0f && _cachedPixelSize > 0.0f)
      f->Layout(text, _cachedPixelSize, min, max, alignment, c, degrees, min, _quads);
    _cachedText = text;
    _cachedFont = f;
    _cachedMin = min;
    _cachedMax = max;
    _cachedDegrees = degrees;
    _cachedColor = c;
    _cachedAlignment = alignment;
    _cachedBestFit = resizeTextForBestFit;
    _cachedFontSize = fontSize;
    _cachedMinSize = resizeTextMinSize;
    _cachedMaxSize = resizeTextMaxSize;
    _cacheValid = true;
  }
  for (const Quad2D& q : _quads.quads()) out.Add(q);
}

}  // namespace engine
