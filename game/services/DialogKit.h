#pragma once
// The pieces the consent dialog and the interstitial share: a modal canvas over
// everything (kept across scene loads, with its own event system so it takes presses
// in any scene), buttons in the game's look, and text broken into lines that fit.
// Layout units of a canvas laid out at 1280 x 720 and scaled with the window's
// height (so 1200 x 540 and 900 x 900 keep a dialog of at most 640 wide whole).

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {
class Button;
class Canvas;
class Font;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace aimwell::dialogkit {

inline constexpr float REFERENCE_WIDTH = 1280.0f;
inline constexpr float REFERENCE_HEIGHT = 720.0f;
/// Widest dialog window that fits every supported window shape.
inline constexpr float MAX_DIALOG_WIDTH = 640.0f;

/// Canvases of the dialogs: above the HUD, the results and every menu.
inline constexpr int INTERSTITIAL_SORTING_ORDER = 900;
inline constexpr int CONSENT_SORTING_ORDER = 1000;

/// A root object kept across scene loads with a canvas of `sortingOrder` and a
/// full-screen scrim of `scrimColor` that takes every press, so nothing under the
/// dialog can be used while it is open.
engine::Canvas* ModalCanvas(std::string name, int sortingOrder, engine::Color scrimColor);

void Place(engine::RectTransform* rt, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 position,
           engine::Vec2 size);

engine::Text* Label(std::string name, engine::GameObject* parent, std::string text, float size,
                    engine::TextAnchor alignment, engine::Color color, bool bold = false);

/// A 56-high button with a bold caption in `text` over `fill`, with hover and pressed
/// shades of it.
engine::Button* StyledButton(std::string name, engine::GameObject* parent, std::string caption,
                             engine::Color fill, engine::Color text, engine::Vec2 size);

/// `text` broken at spaces (and kept at its own '\n') so no line is wider than
/// `width` layout units at `size`; a word longer than a line stands alone.
std::string WrapText(std::string_view text, float size, float width, bool bold = false);

}  // namespace aimwell::dialogkit
