#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
// PCG32 (O'Neill): small, fast and the same everywhere.
struct Pcg32 {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint64_t inc = 0xda3e39cb94b95bdbULL;
  std::uint32_t Next() {
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  void Seed(std::uint64_t seed) {
    state = 0;
    inc = (seed << 1u) | 1u;
    Next();
    state += seed ^ 0x9E3779B97F4A7C15ULL;
    Next();
  }
};
Pcg32& Gen() {
  static Pcg32 g;
  return g;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { Gen().Seed(seed); }
std::uint32_t Random::NextU32() { return Gen().Next(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-shift with rejection: unbiased.
  std::uint64_t m = static_cast<std::uint64_t>(Gen().Next()) * span;
  auto low = static_cast<std::uint32_t>(m);
  if (low < span) {
    auto threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
    while (low < threshold) {
      m = static_cast<std::uint64_t>(Gen().Next()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(m >> 32));
}

float Random::Value() {
  // 24 bits over [0, 2^24] inclusive so that both ends can occur.
  std::uint32_t bits = Gen().Next() % 16777217u;
  return static_cast<float>(bits) / 16777216.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vec2 Random::InsideUnitCircle() {
  float angle = Range(0.0f, 6.2831853f);
  float r = std::sqrt(Value());
  return {r * std::cos(angle), r * std::sin(angle)};
}

}  // namespace engine
