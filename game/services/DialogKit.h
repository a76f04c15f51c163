#pragma once
// What the consent dialog and the interstitial share beyond the scene builders' kit
// (UiKit): a modal canvas over everything, kept across scene loads, with its own
// event system so it takes presses in any scene, and text broken into lines that fit.
// Layout units of the 1280 x 720 reference, which always fits the window.

#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {
class Canvas;
}

namespace aimwell::dialogkit {

/// Canvases of the dialogs: above the HUD, the results and every menu.
inline constexpr int INTERSTITIAL_SORTING_ORDER = 900;
inline constexpr int CONSENT_SORTING_ORDER = 1000;

/// A root object kept across scene loads with a canvas of `sortingOrder` and a
/// full-screen scrim of `scrimColor` that takes every press, so nothing under the
/// dialog can be used while it is open.
engine::Canvas* ModalCanvas(std::string name, int sortingOrder, engine::Color scrimColor);

/// `text` broken at spaces (and at its own '\n') so no line is wider than `width`
/// layout units at `size`; a word longer than a line stands alone.
std::string WrapText(std::string_view text, float size, float width, bool bold = false);

}  // namespace aimwell::dialogkit
