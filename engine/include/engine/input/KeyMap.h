#pragma once
// Which physical key feeds which device control or host press: data the game hands
// the input system (InputSystem::SetKeyMap), beside its action bindings. Keys are
// named as SDL names them ("W", "Up", "Escape", "F3", "F2", "Return", "Keypad Enter");
// the desktop input resolves the names once, when the map is set.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class KeyFeed : std::uint8_t {
  MoveForward,  // DeviceControl::DirectionKeys, y +1
  MoveBack,     // DeviceControl::DirectionKeys, y -1
  MoveLeft,     // DeviceControl::DirectionKeys, x -1
  MoveRight,    // DeviceControl::DirectionKeys, x +1
  Escape,       // DeviceControl::EscapeKey, and HostPress::Escape on the press
  Debug,        // DeviceControl::DebugKey
  PerfOverlay,  // HostPress::PerfOverlay on the press
  Submit,       // the UI's submit (its selected button), and HostPress::Enter on the press
};

struct KeyBinding {
  std::string key;
  KeyFeed feed;
};

/// Several keys may feed one control; a key feeds at most one.
using KeyMap = std::vector<KeyBinding>;

/// The keys the desktop input uses until the game sets its own map: W A S D and the
/// arrow keys move, Escape goes back, F3 is the debug key, F2 the performance
/// overlay, Return and the keypad's Enter submit.
KeyMap DefaultKeyMap();

}  // namespace engine
