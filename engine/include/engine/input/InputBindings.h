#pragma once
// Which device control feeds which input action: data the game hands the input
// system (InputSystem::SetBindings). Devices read it where their events arrive; the
// engine itself names no action.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class DeviceControl : std::uint8_t {
  PointerPrimary,    // the left mouse button; a press the UI takes is not delivered
  PointerSecondary,  // the right mouse button
  PointerMotion,     // mouse motion while the pointer is locked: pixels, y up
  DirectionKeys,     // the key map's moving keys (W A S D, arrows): x right, y forward, length at most 1
  LeftStick,         // a controller's sticks: -1..1, y up, with a radial dead zone
  RightStick,
  LeftTrigger,  // a controller's triggers, as buttons
  RightTrigger,
  EscapeKey,  // the Escape key, as a button: going back (closing, pausing)
  DebugKey,   // the key that shows debug displays (F3 on the desktop), as a button
};

/// True for the controls that deliver a press rather than two floats.
constexpr bool IsButtonControl(DeviceControl c) {
  return c == DeviceControl::PointerPrimary || c == DeviceControl::PointerSecondary ||
         c == DeviceControl::LeftTrigger || c == DeviceControl::RightTrigger || c == DeviceControl::EscapeKey ||
         c == DeviceControl::DebugKey;
}

struct InputBinding {
  DeviceControl control;
  std::string action;
};

/// Several controls may feed one action: buttons are pressed while any of theirs is;
/// for two floats a moved pointer comes first, then the direction keys, then a stick.
using InputBindings = std::vector<InputBinding>;

}  // namespace engine
