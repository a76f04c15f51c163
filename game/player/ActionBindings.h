#pragma once
// The player's input actions and which device control feeds each: the names the
// player's components are bound to, and the desktop's controls for them, handed to
// the input system when the player is built.
//
//   mouse motion while the pointer is locked -> "Look" (pixels, y up positive)
//   left / right mouse button                -> "Fire" / "Ads" (a press the UI took is not "Fire")
//   W A S D and the arrow keys               -> "Move" (x right, y forward, length at most 1)
//   controller right / left stick            -> "Look" / "Move"
//   controller right / left trigger          -> "Fire" / "Ads"
//   Escape                                   -> "Cancel" (the settings panel; in the
//                                               menu, closing the panel on top)
//   F3                                       -> "DebugDisplay" (the game scene's debug display)
//
// Which physical key is which control is the game's key map (DesktopKeys): F2 the
// performance overlay, Return and the keypad's Enter the UI's submit, besides the above.

#include "engine/input/InputBindings.h"
#include "engine/input/KeyMap.h"

namespace aimwell {

inline constexpr const char* FIRE_ACTION = "Fire";
inline constexpr const char* ADS_ACTION = "Ads";
inline constexpr const char* LOOK_ACTION = "Look";
inline constexpr const char* MOVE_ACTION = "Move";
/// Going back: close what is open, or open the pause (settings) panel.
inline constexpr const char* CANCEL_ACTION = "Cancel";
inline constexpr const char* DEBUG_DISPLAY_ACTION = "DebugDisplay";

/// The desktop's controls for the player's actions.
engine::InputBindings DesktopBindings();
/// The desktop's controls in the menus: only going back.
engine::InputBindings MenuBindings();
/// The desktop's keys: which physical key feeds which control, set with the bindings.
engine::KeyMap DesktopKeys();
/// Hands the input system the bindings and the desktop's keys.
void UseBindings(engine::InputBindings bindings);

}  // namespace aimwell
