#pragma once
// Touchscreen slots and per-finger touches as the game reads them.

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase : std::uint8_t { None, Began, Moved, Ended, Canceled, Stationary };

/// One slot of the touchscreen in this frame. Positions in screen pixels from the
/// bottom-left corner.
struct TouchSlot {
  int touchId = 0;
  TouchPhase phase = TouchPhase::None;
  Vec2 position{0.0f};
  Vec2 delta{0.0f};  // movement since the previous frame
};

/// A finger's touch as per-finger tracking reports it.
struct ActiveTouch {
  int fingerIndex = 0;
  bool inProgress = false;  // false in the frame it ended or was cancelled
  TouchPhase phase = TouchPhase::None;
  Vec2 startScreenPosition{0.0f};
  Vec2 screenPosition{0.0f};
  Vec2 delta{0.0f};
};

}  // namespace engine
