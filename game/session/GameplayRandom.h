#pragma once
// The random streams a training session draws from, one per concern, all seeded
// from the session's seed when the session starts. A replay that starts with the
// same seed and feeds the same inputs therefore draws the same numbers, and a
// concern that draws more or fewer numbers never moves another's: the simulated
// player (which a replay does not run) and the effects (engine::Random::Cosmetic)
// have streams of their own.

#include <cstdint>
#include <optional>

#include "engine/core/Random.h"

namespace aimwell {

enum class GameplayStream : std::uint8_t {
  Spawns,           // where bots are placed
  Bots,             // how bots wander
  Recoil,           // the weapon's sideways kick and roll
  SimulatedPlayer,  // the autoplay player's aim noise, pauses and reactions
};

class GameplayRandom {
 public:
  static engine::RandomStream& Stream(GameplayStream stream);

  /// Seeds every stream for a session starting now and returns the seed used: the
  /// one set by UseSeedForNextSession (a replay), else one drawn from the engine's
  /// default stream (so a seeded run gives the same sessions in order).
  static std::uint64_t BeginSession();
  /// The seed of the last session begun.
  static std::uint64_t sessionSeed();
  /// The next BeginSession uses `seed` (once).
  static void UseSeedForNextSession(std::uint64_t seed);
  /// Seeds every stream from `seed` at once.
  static void SeedAll(std::uint64_t seed);
};

}  // namespace aimwell
