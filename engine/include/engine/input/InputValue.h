#pragma once
// The value an input action delivers, and where a two-float value came from.

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

/// The kind of device control a two-float value came from, decided where the device's
/// event is read.
enum class ValueSource : std::uint8_t {
  Unspecified,  // the feeder did not say: decided by length (IsMovement)
  Pointer,      // a mouse movement: pixels moved, a per-frame amount of any size
  Touch,        // a finger's movement: pixels moved, a per-frame amount
  Stick,        // a deflection (a stick, the direction keys): -1..1, a rate
};

/// The value an action delivers: a button (isPressed) or two floats with their source.
struct InputValue {
  bool isPressed = false;
  Vec2 vector{0.0f};
  ValueSource source = ValueSource::Unspecified;
  Vec2 Get() const { return vector; }
  /// A per-frame amount (a pointer or a finger moved) rather than a held deflection.
  /// A value whose feeder did not say is a movement when it is longer than 1.
  bool IsMovement() const {
    if (source == ValueSource::Unspecified) return Vector2::SqrMagnitude(vector) > 1.0f;
    return source == ValueSource::Pointer || source == ValueSource::Touch;
  }
};

}  // namespace engine
