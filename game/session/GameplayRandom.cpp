/*
 * Keeps one process-wide set of random streams that are reseeded together from a single session
 * seed; a seed given to UseSeedForNextSession waits in the shared state until BeginSession
 * consumes it.
 */
#include "game/session/GameplayRandom.h"

#include <array>

namespace aimwell {
namespace {

// Must cover every GameplayStream value, because Stream uses the enumerator as an array index
// without a range check.
constexpr std::size_t STREAM_COUNT = 4;

struct Streams {
  std::array<engine::RandomStream, STREAM_COUNT> streams{};
  std::uint64_t sessionSeed = 0;
  std::optional<std::uint64_t> nextSeed;
};

Streams& State() {
  static Streams state;
  return state;
}

}  // namespace

engine::RandomStream& GameplayRandom::Stream(GameplayStream stream) {
  return State().streams[static_cast<std::size_t>(stream)];
}

void GameplayRandom::SeedAll(std::uint64_t seed) {
  Streams& s = State();
  s.sessionSeed = seed;
  // The index enters the derivation, so reordering GameplayStream changes what an existing seed
  // replays.
  for (std::size_t i = 0; i < STREAM_COUNT; ++i) s.streams[i].Seed(engine::DeriveStreamSeed(seed, i));
}

std::uint64_t GameplayRandom::BeginSession() {
  Streams& s = State();
  const std::uint64_t seed = s.nextSeed ? *s.nextSeed : engine::Random::Default().NextU64();
  s.nextSeed.reset();
  SeedAll(seed);
  return seed;
}

std::uint64_t GameplayRandom::sessionSeed() { return State().sessionSeed; }

void GameplayRandom::UseSeedForNextSession(std::uint64_t seed) { State().nextSeed = seed; }

}  // namespace aimwell
