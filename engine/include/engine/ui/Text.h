#pragma once
// Text: a label in the user interface. The text is laid out in the element's
// rectangle with `alignment` at `fontSize` layout units (or, with best fit, the
// largest whole size between resizeTextMinSize and resizeTextMaxSize at which it
// fits the rectangle). Glyph quads are cached: they are rebuilt only when the text,
// the font, the size, the alignment, the colour or the rectangle on screen changes,
// so a steady label costs a copy of its quads per frame and no allocation.

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Draw2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  /// None means Font::Default(), taken when the label is created.
  std::shared_ptr<Font> font;
  int fontSize = 14;  // layout units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  Text();

  /// The size the label is drawn at in layout units: fontSize, or the best-fit size
  /// for the current text and rectangle.
  float shownFontSize() const;
  /// Width and height of the text in layout units at shownFontSize().
  Vec2 preferredSize() const;
  /// Width and height of `part` (a piece of the text) at shownFontSize(), layout units.
  Vec2 MeasureShown(std::string_view part) const;

  void Populate(DrawList2D& out, const Rect& rect, const Affine2D& toScreen) override;

 private:
  const Font* ResolvedFont() const;

  /// What the cached glyph quads depend on besides the text.
  struct LayoutKey {
    const Font* font = nullptr;
    Vec2 min{0.0f}, max{0.0f};  // the rectangle on screen, pixels
    float degrees = 0.0f;
    Color color = Color::Clear();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;
    int fontSize = 0, minSize = 0, maxSize = 0;
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
  };
  LayoutKey _cachedKey;
  std::string _cachedText;
  DrawList2D _quads;
};

}  // namespace engine
