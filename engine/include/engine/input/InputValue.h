#pragma once
// The value an input action delivers.

#include "engine/math/Math.h"

namespace engine {

/// The button action of going back: close what is open, or open the pause panel
/// (Escape on a keyboard).
inline constexpr const char* CANCEL_ACTION = "Cancel";

/// The value an action delivers: a button (isPressed) or two floats.
struct InputValue {
  bool isPressed = false;
  Vec2 vector{0.0f};
  Vec2 Get() const { return vector; }
};

}  // namespace engine
