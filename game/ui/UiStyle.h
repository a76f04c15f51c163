#pragma once
// The game's one look: the palette, the type scale and the spacing every screen
// builder reads, so the screens read as one product. Sizes are reference pixels of a
// 1280x720 screen; `Units` turns them into layout units of a canvas with the engine's
// 1920x1080 reference resolution.

#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"

namespace aimwell::style {

/// An sRGB colour given as 0xRRGGBB, with its opacity.
constexpr engine::Color Hex(unsigned rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16u) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8u) & 0xFFu) / 255.0f,
          static_cast<float>(rgb & 0xFFu) / 255.0f, alpha};
}

// Palette.
inline constexpr engine::Color BACKDROP = Hex(0x121722);  // full-screen menus, behind panels
inline constexpr engine::Color PANEL = Hex(0x1C2331);     // panels and dialogs
inline constexpr engine::Color PANEL_OVER_GAME = Hex(0x1C2331, 0.94f);
inline constexpr engine::Color RAISED = Hex(0x273043);          // inputs, unselected tabs and buttons
inline constexpr engine::Color RAISED_HOVER = Hex(0x323D54);    // a raised button under the pointer
inline constexpr engine::Color RAISED_PRESSED = Hex(0x1F2736);  // a raised button held down
inline constexpr engine::Color LINE = Hex(0x3A4559);            // borders, separators, tracks
inline constexpr engine::Color TEXT = Hex(0xE8ECF3);            // body and titles
inline constexpr engine::Color TEXT_DIM = Hex(0x9AA5B8);        // descriptions, units, hints
inline constexpr engine::Color PRIMARY = Hex(0x3DCB6B);         // the one main action of a screen
inline constexpr engine::Color PRIMARY_HOVER = Hex(0x52D97E);
inline constexpr engine::Color PRIMARY_PRESSED = Hex(0x2FA857);
inline constexpr engine::Color PRIMARY_TEXT = BACKDROP;  // text on a primary button
inline constexpr engine::Color DATA = Hex(0x4FC3F7);     // graph lines, values the player reads
inline constexpr engine::Color WARNING = Hex(0xFFB74D);
inline constexpr engine::Color DANGER = Hex(0xEF5350);
/// Behind the settings panel over the game: light enough that the crosshair reads.
inline constexpr engine::Color LIGHT_SCRIM = Hex(0x121722, 0.25f);
// The heads-up display over the arena: light marks that read against any part of the
// scene.
inline constexpr engine::Color HUD_TEXT = Hex(0xFFFFFF);
inline constexpr engine::Color HUD_BAR = Hex(0x000000, 0.35f);  // behind the score and the time
inline constexpr engine::Color HUD_CROSSHAIR{0.2f, 1.0f, 0.3f, 1.0f};
inline constexpr engine::Color HUD_WARNING{1.0f, 0.35f, 0.2f, 1.0f};  // the standing-still warning
inline constexpr engine::Color HUD_TOUCH_BUTTON = Hex(0xFFFFFF, 0.35f);
inline constexpr engine::Color HUD_RESULTS_SCRIM = Hex(0x000000, 0.7f);  // the arena behind the results
inline constexpr engine::Color HUD_PLOT_BACKGROUND = Hex(0xFFFFFF, 0.06f);
/// A disabled control keeps its colour at this opacity.
inline constexpr engine::Color DISABLED_TINT{1.0f, 1.0f, 1.0f, 0.45f};

// Type scale, reference pixels.
inline constexpr float TITLE_SIZE = 44.0f;
inline constexpr float HEADING_SIZE = 28.0f;
inline constexpr float BODY_SIZE = 20.0f;
inline constexpr float SMALL_SIZE = 16.0f;
inline constexpr float HUD_NUMBER_SIZE = 32.0f;
inline constexpr float HUD_TIMER_SIZE = 48.0f;

// Spacing on an 8-pixel grid, reference pixels.
inline constexpr float GAP_SMALL = 8.0f;
inline constexpr float GAP = 16.0f;
inline constexpr float PADDING = 24.0f;
inline constexpr float BUTTON_HEIGHT = 56.0f;
inline constexpr float TOUCH_TARGET = 48.0f;
inline constexpr float PADDING_SMALL = 16.0f;

/// The reference screen itself: canvases laid out in reference pixels use it.
inline constexpr float REFERENCE_WIDTH = 1280.0f;
inline constexpr float REFERENCE_HEIGHT = 720.0f;

/// Reference pixels (1280x720) in layout units of a canvas at the engine's reference
/// resolution.
constexpr float Units(float referencePixels) { return referencePixels * engine::Canvas::REFERENCE_HEIGHT / 720.0f; }
/// A font size in whole layout units.
constexpr int FontUnits(float referencePixels) {
  const float units = Units(referencePixels);
  const int whole = static_cast<int>(units);
  return units - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole;  // sizes are never negative
}

}  // namespace aimwell::style
