/*
 * Builds the input tables as fresh values and hands them to the input system. Input passes two
 * steps: the key map ties a physical key to a feed, and the bindings tie a device control to a
 * named action, so action names appear in the bindings alone.
 */
#include "game/player/ActionBindings.h"

#include <utility>

#include "engine/input/InputSystem.h"

namespace aimwell {

// Fire, Ads, Look and Move have two rows each, one for mouse or keyboard and one for the
// controller, so both devices raise the same action.
engine::InputBindings DesktopBindings() {
  using engine::DeviceControl;
  return {
      {DeviceControl::PointerPrimary, FIRE_ACTION},    {DeviceControl::RightTrigger, FIRE_ACTION},
      {DeviceControl::PointerSecondary, ADS_ACTION},   {DeviceControl::LeftTrigger, ADS_ACTION},
      {DeviceControl::PointerMotion, LOOK_ACTION},     {DeviceControl::RightStick, LOOK_ACTION},
      {DeviceControl::DirectionKeys, MOVE_ACTION},     {DeviceControl::LeftStick, MOVE_ACTION},
      {DeviceControl::DebugKey, DEBUG_DISPLAY_ACTION}, {DeviceControl::EscapeKey, CANCEL_ACTION},
  };
}

engine::InputBindings MenuBindings() { return {{engine::DeviceControl::EscapeKey, CANCEL_ACTION}}; }

engine::KeyMap DesktopKeys() {
  using engine::KeyFeed;
  return {
      {"W", KeyFeed::MoveForward},       {"Up", KeyFeed::MoveForward},
      {"S", KeyFeed::MoveBack},          {"Down", KeyFeed::MoveBack},
      {"A", KeyFeed::MoveLeft},          {"Left", KeyFeed::MoveLeft},
      {"D", KeyFeed::MoveRight},         {"Right", KeyFeed::MoveRight},
      {"Escape", KeyFeed::Escape},       {"F3", KeyFeed::Debug},
      {"F2", KeyFeed::PerfOverlay},      {"Return", KeyFeed::Submit},
      {"Keypad Enter", KeyFeed::Submit},
  };
}

// The key map is the same whichever bindings come in. With MenuBindings, W still maps to
// MoveForward, but no row ties DirectionKeys to an action.
void UseBindings(engine::InputBindings bindings) {
  engine::InputSystem& input = engine::InputSystem::Get();
  input.SetBindings(std::move(bindings));
  input.SetKeyMap(DesktopKeys());
}

}  // namespace aimwell
