#pragma once
// Gunshot sounds made by the game itself: no recordings ship with the game.

#include <memory>

#include "engine/audio/Audio.h"

namespace aimwell {

enum class GunshotKind { Pistol, Rifle };

/// A mono gunshot clip at `sampleRate`: a short bright crack over a noise burst with
/// a fast attack and an exponential decay, and a low thump under it. The rifle's is
/// shorter and brighter than the pistol's. The same kind and rate always give the
/// same samples, peaking just below full scale.
std::shared_ptr<const engine::AudioClip> SynthesizeGunshot(GunshotKind kind, int sampleRate = 48000);

}  // namespace aimwell
