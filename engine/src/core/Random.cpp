/*
 * Produces pseudo-random numbers from two process-wide streams, so cosmetic draws do not shift the
 * default sequence. The draws all go through NextU32, which means that adding or removing one
 * changes the later results of that stream. Random::Seed restarts both streams from a single seed.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

// The cosmetic stream's number in DeriveStreamSeed's family of the default seed.
constexpr std::uint64_t COSMETIC_STREAM_ID = 0xC05E71C;

RandomStream& DefaultStream() {
  static RandomStream stream;
  return stream;
}
RandomStream& CosmeticStream() {
  static RandomStream stream(DeriveStreamSeed(0, COSMETIC_STREAM_ID));
  return stream;
}

}  // namespace

// PCG32 (O'Neill): small, fast and the same everywhere.
std::uint32_t RandomStream::NextU32() {
  const std::uint64_t old = _state;
  _state = old * 6364136223846793005ULL + _inc;
  // The output is made from the state before the step. Its top five bits choose a rotation from 0
  // to 31.
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask keeps the shift below 32, since a rotation of 0 would otherwise shift by the full
  // width, which is undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void RandomStream::Seed(std::uint64_t seed) {
  _state = 0;
  // The increment must be odd for the generator to reach its full period. The shift loses the
  // seed's top bit, which the addition to _state below brings back in.
  _inc = (seed << 1u) | 1u;
  NextU32();
  _state += seed ^ 0x9E3779B97F4A7C15ULL;
  NextU32();
}

std::uint64_t RandomStream::NextU64() {
  const std::uint64_t high = NextU32();
  return (high << 32u) | NextU32();
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
  // An empty or reversed range returns the minimum without drawing, so the stream does not
  // advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first because the difference can overflow an int.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-shift with rejection: unbiased.
  std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
  auto low = static_cast<std::uint32_t>(m);
  if (low < span) {
    // The threshold is below span, so the modulo is needed only when low < span. For span 6 it is
    // 4, and draws with low from 0 to 3 are repeated.
    auto threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextU32()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(m >> 32));
}

float RandomStream::Value() {
  // 24 bits over [0, 2^24] inclusive so that both ends can occur.
  std::uint32_t bits = NextU32() % 16777217u;
  return static_cast<float>(bits) / 16777216.0f;
}

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

Vec2 RandomStream::InsideUnitCircle() {
  float angle = Range(0.0f, 6.2831853f);
  // The square root spreads points evenly by area: a quarter of them fall within radius 0.5, not
  // half.
  float r = std::sqrt(Value());
  return {r * std::cos(angle), r * std::sin(angle)};
}

std::uint64_t DeriveStreamSeed(std::uint64_t seed, std::uint64_t streamId) {
  // Without the + 1, seed 0 with stream 0 would mix zero into zero.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL * (streamId + 1u);
  z = (z ^ (z >> 30u)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27u)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31u);
}

RandomStream& Random::Default() { return DefaultStream(); }
RandomStream& Random::Cosmetic() { return CosmeticStream(); }

void Random::Seed(std::uint64_t seed) {
  DefaultStream().Seed(seed);
  CosmeticStream().Seed(DeriveStreamSeed(seed, COSMETIC_STREAM_ID));
}
std::uint32_t Random::NextU32() { return DefaultStream().NextU32(); }
int Random::Range(int minInclusive, int maxExclusive) { return DefaultStream().Range(minInclusive, maxExclusive); }
float Random::Value() { return DefaultStream().Value(); }
float Random::Range(float min, float max) { return DefaultStream().Range(min, max); }
Vec2 Random::InsideUnitCircle() { return DefaultStream().InsideUnitCircle(); }

}  // namespace engine
