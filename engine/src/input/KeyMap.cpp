/*
 * Builds the default table from key names to actions; the letters and the arrow keys share the
 * four moves, and Return and Keypad Enter both submit.
 */
#include "engine/input/KeyMap.h"

namespace engine {

KeyMap DefaultKeyMap() {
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

}  // namespace engine
