#pragma once
// The one look of every screen the scene builders make: palette, type scale and
// layout grid. Builders read these values; no screen spells out its own.

#include "engine/math/Math.h"

namespace aimwell::style {

/// An sRGB colour from 0xRRGGBB, with `alpha`.
constexpr engine::Color Hex(unsigned rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16u) & 0xFFu) / 255.0f, static_cast<float>((rgb >> 8u) & 0xFFu) / 255.0f,
          static_cast<float>(rgb & 0xFFu) / 255.0f, alpha};
}

// Palette.
inline constexpr engine::Color BACKDROP = Hex(0x121722);      // full-screen menus, behind panels
inline constexpr engine::Color PANEL = Hex(0x1C2331, 0.94f);  // panels and dialogs over the game
inline constexpr engine::Color RAISED = Hex(0x273043);        // graph background, inputs, other buttons
inline constexpr engine::Color RAISED_HOVER = Hex(0x323D54);  // a raised button under the pointer
inline constexpr engine::Color RAISED_PRESSED = Hex(0x1F2736);
inline constexpr engine::Color LINE = Hex(0x3A4559);      // borders, separators, slider tracks
inline constexpr engine::Color TEXT = Hex(0xE8ECF3);      // body and titles
inline constexpr engine::Color TEXT_DIM = Hex(0x9AA5B8);  // descriptions, units, hints
inline constexpr engine::Color PRIMARY = Hex(0x3DCB6B);   // the one main action of a screen
inline constexpr engine::Color PRIMARY_HOVER = Hex(0x52D97E);
inline constexpr engine::Color PRIMARY_PRESSED = Hex(0x2FA857);
inline constexpr engine::Color PRIMARY_TEXT = BACKDROP;  // text on a primary button
inline constexpr engine::Color DATA = Hex(0x4FC3F7);     // graph dots and lines, values read
inline constexpr engine::Color WARNING = Hex(0xFFB74D);
inline constexpr engine::Color DANGER = Hex(0xEF5350);
/// Behind a panel over the game: the view stays readable through it.
inline constexpr engine::Color SCRIM = Hex(0x121722, 0.55f);
/// Behind the settings panel: light enough that the crosshair reads through it.
inline constexpr engine::Color LIGHT_SCRIM = Hex(0x121722, 0.25f);
inline constexpr engine::Color DISABLED_TINT{1.0f, 1.0f, 1.0f, 0.45f};

// Type, layout units at the 1280 x 720 reference.
inline constexpr int TITLE_SIZE = 44;
inline constexpr int HEADING_SIZE = 28;
inline constexpr int BODY_SIZE = 20;
inline constexpr int SMALL_SIZE = 16;

// Layout.
inline constexpr float REFERENCE_WIDTH = 1280.0f;
inline constexpr float REFERENCE_HEIGHT = 720.0f;
inline constexpr float GRID = 8.0f;
inline constexpr float PAD = 24.0f;  // inside panels, and the least margin to the screen
inline constexpr float PAD_SMALL = 16.0f;
inline constexpr float GAP = 16.0f;
inline constexpr float GAP_SMALL = 8.0f;
inline constexpr float BUTTON_HEIGHT = 56.0f;
inline constexpr float CONTROL_HEIGHT = 48.0f;  // the least touch target
inline constexpr float FOCUS_OUTLINE = 2.0f;

}  // namespace aimwell::style
