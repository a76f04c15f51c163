#pragma once
// The hit and kill sounds, made by the game itself like the gunshot: a hit is a short
// bright tick (a 2.4 kHz tone falling away within 60 ms), a kill a two-note rising
// chime (880 Hz then 1320 Hz, 220 ms) that reads as different from a hit at once.
// The same rate always gives the same samples, peaking below full scale.

#include <memory>

#include "engine/audio/Audio.h"

namespace aimwell {

std::shared_ptr<const engine::AudioClip> SynthesizeHitSound(int sampleRate = 48000);
std::shared_ptr<const engine::AudioClip> SynthesizeKillSound(int sampleRate = 48000);

}  // namespace aimwell
