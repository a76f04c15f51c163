#pragma once
// The game's one random generator. Seeding it makes a run reproducible.
// The mapping from raw bits to ranges is our own, so the same seed gives the
// same numbers with every standard library.

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Float in [min, max], both ends included.
  static float Range(float min, float max);
  /// Float in [0, 1], both ends included.
  static float Value();
  /// A point inside (or on) the unit circle, uniformly distributed.
  static Vec2 InsideUnitCircle();
  /// Raw 32 random bits.
  static std::uint32_t NextU32();
};

}  // namespace engine
