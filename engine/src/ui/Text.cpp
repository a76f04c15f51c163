/*
 * Measures a string with its font and draws it as quads. Populate turns the layout rectangle into
 * screen pixels, lays the text out only when the text or something in the key has changed, and
 * otherwise replays the cached quads. Anything new that affects the layout must therefore join
 * LayoutKey.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/math/Trig.h"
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

Vec2 Text::MeasureShown(std::string_view part) const {
  const Font* f = ResolvedFont();
  return f ? f->Measure(part, shownFontSize()) : Vec2(0.0f);
}

void Text::Populate(DrawList2D& out, const Rect& rect, const Affine2D& toScreen) {
  const Font* f = ResolvedFont();
  if (!f || text.empty()) return;
  // The rectangle on screen: scaled by the chain, rotated about its bottom-left corner.
  const float sx = Vector2::Magnitude(toScreen.col0);
  // The lengths of the two columns are the scales along x and y, and the first column's direction
  // is the rotation.
  const float sy = Vector2::Magnitude(toScreen.col1);
  const float degrees = Mathf::Atan2(toScreen.col0.y, toScreen.col0.x) * Mathf::Rad2Deg;
  const Vec2 min = toScreen.Apply(rect.min());
  const Vec2 max = min + Vec2(rect.width * sx, rect.height * sy);
  const Color c = shownColor();

  // The first call never matches: the cached key has no font.
  const LayoutKey key{
      f, min, max, degrees, c, alignment, resizeTextForBestFit, fontSize, resizeTextMinSize, resizeTextMaxSize};
  if (!(key == _cachedKey) || text != _cachedText) {
    // The fit is made in unscaled layout units and then scaled, so a size of 20 at a vertical
    // scale of 1.5 is laid out at 30 pixels.
    const float size = resizeTextForBestFit
                           ? f->BestFitSize(text, rect.width, rect.height, static_cast<float>(resizeTextMinSize),
                                            static_cast<float>(resizeTextMaxSize))
                           : static_cast<float>(fontSize);
    const float pixelSize = size * sy;
    // Cleared even when nothing is laid out, so text that turns transparent does not keep its old
    // quads.
    _quads.Clear();
    if (c.a > 0.0f && pixelSize > 0.0f) f->Layout(text, pixelSize, min, max, alignment, c, degrees, min, _quads);
    _cachedKey = key;
    _cachedText = text;
  }
  for (const Quad2D& q : _quads.quads()) out.Add(q);
}

}  // namespace engine
