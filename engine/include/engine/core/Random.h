#pragma once
// The game's random numbers. A RandomStream is one seeded PCG32 sequence; `Random`
// is the default stream plus the cosmetic one that visual effects (particles) draw
// from, so that a change to an effect never moves the numbers anything else draws.
// Seeding the default stream seeds the cosmetic one from the same seed, which makes
// a run reproducible. The mapping from raw bits to ranges is our own, so the same
// seed gives the same numbers with every standard library.

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class RandomStream {
 public:
  RandomStream() = default;
  explicit RandomStream(std::uint64_t seed) { Seed(seed); }

  void Seed(std::uint64_t seed);
  /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// Float in [min, max], both ends included.
  float Range(float min, float max);
  /// Float in [0, 1], both ends included.
  float Value();
  /// A point inside (or on) the unit circle, uniformly distributed.
  Vec2 InsideUnitCircle();
  /// Raw 32 random bits.
  std::uint32_t NextU32();
  /// Raw 64 random bits (two draws, high word first).
  std::uint64_t NextU64();

 private:
  std::uint64_t _state = 0x853c49e6748fea9bULL;
  std::uint64_t _inc = 0xda3e39cb94b95bdbULL;
};

/// A seed for the stream numbered `streamId` of a family seeded by `seed`
/// (SplitMix64 of the pair): streams of one seed are unrelated sequences.
std::uint64_t DeriveStreamSeed(std::uint64_t seed, std::uint64_t streamId);

class Random {
 public:
  /// Seeds the default stream with `seed` and the cosmetic stream from it.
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

  /// The default stream the static functions above draw from.
  static RandomStream& Default();
  /// The stream visual effects draw from; nothing that changes a game's outcome may.
  static RandomStream& Cosmetic();
};

}  // namespace engine
