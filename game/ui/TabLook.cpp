/*
 * Reads the selection back from the image's colour each frame and derives the caption's colour and
 * font and the underline from it; a missing image counts as not selected.
 */
#include "game/ui/TabLook.h"

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace aimwell {
namespace {
bool Same(engine::Color a, engine::Color b) {
  // Tolerance per channel: 0.5 and 0.5005 match, 0.5 and 0.502 do not.
  constexpr float EPSILON = 1e-3f;
  return std::fabs(a.r - b.r) < EPSILON && std::fabs(a.g - b.g) < EPSILON && std::fabs(a.b - b.b) < EPSILON &&
         std::fabs(a.a - b.a) < EPSILON;
}
}  // namespace

bool TabLook::IsSelected() const { return image && Same(image->color, selectedColor); }

void TabLook::LateUpdate() {
  const bool selected = IsSelected();
  if (caption) {
    caption->color = selected ? selectedTextColor : normalTextColor;
    const std::shared_ptr<engine::Font>& font = selected ? selectedFont : normalFont;
    if (font && caption->font != font) caption->font = font;
  }
  if (underline && underline->activeSelf() != selected) underline->SetActive(selected);
}

}  // namespace aimwell
