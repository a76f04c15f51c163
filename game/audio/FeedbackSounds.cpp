/*
 * Builds short clips by adding up decaying tones. Each public function supplies a table of notes,
 * a length and a peak to Synthesize, which mixes the notes, fades the end and then scales the
 * whole clip. Nothing random enters, so equal arguments give equal samples.
 */
#include "game/audio/FeedbackSounds.h"

#include <algorithm>
#include <cmath>

namespace aimwell {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr float ATTACK = 0.002f;   // seconds of linear rise: no click at the start
constexpr float RELEASE = 0.005f;  // seconds of fade at the end

struct Note {
  float start;      // seconds
  float frequency;  // Hz
  float decay;      // seconds to fall to 1/e
  // Loudness relative to the clip's other notes only, since the final scaling sets the actual
  // level.
  float gain;
};

std::shared_ptr<const engine::AudioClip> Synthesize(const char* name, float length, const Note* notes, int count,
                                                    float peak, int sampleRate) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  // A zero or negative rate falls back to 48000, which also keeps the divisions by the rate below
  // valid.
  clip->sampleRate = sampleRate > 0 ? sampleRate : 48000;
  const float rate = static_cast<float>(clip->sampleRate);
  const auto n = static_cast<std::size_t>(length * rate);
  clip->samples.assign(n, 0.0f);
  for (int k = 0; k < count; ++k) {
    const Note& note = notes[k];
    // A note sounds from its start to the end of the clip, so later notes are added on top of its
    // tail: the kill's second note joins at 0.07 s while the first is still dying away.
    for (std::size_t i = static_cast<std::size_t>(note.start * rate); i < n; ++i) {
      const float t = static_cast<float>(i) / rate - note.start;
      // The rise and the decay multiply: 0.001 s into a note the rise stands at half, and from
      // 0.002 s on only the decay shapes it.
      const float envelope = std::min(1.0f, t / ATTACK) * std::exp(-t / note.decay);
      // A tone with a quieter octave above it: bright without being harsh.
      const double phase = TWO_PI * static_cast<double>(note.frequency) * static_cast<double>(t);
      const float tone = static_cast<float>(std::sin(phase) + 0.3 * std::sin(2.0 * phase));
      clip->samples[i] += note.gain * envelope * tone;
    }
  }
  // Limited to the clip's length, so a very short clip does not index before its first sample. At
  // 48000 Hz the fade covers 240 samples.
  const auto fade = std::min(n, static_cast<std::size_t>(RELEASE * rate));
  // Runs backwards from the end: k = 0 silences the last sample, so the clip stops at zero without
  // a click.
  for (std::size_t k = 0; k < fade; ++k) clip->samples[n - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
  float max = 0.0f;
  for (float s : clip->samples) max = std::max(max, std::abs(s));
  // Comes after the fade, so the loudest sample that remains lands on `peak`. A silent or empty
  // clip is left alone, as there is nothing to divide by.
  if (max > 0.0f)
    for (float& s : clip->samples) s *= peak / max;
  return clip;
}

}  // namespace

std::shared_ptr<const engine::AudioClip> SynthesizeHitSound(int sampleRate) {
  static constexpr Note NOTES[] = {{0.0f, 2400.0f, 0.015f, 1.0f}};
  return Synthesize("Hit", 0.06f, NOTES, 1, 0.6f, sampleRate);
}

std::shared_ptr<const engine::AudioClip> SynthesizeKillSound(int sampleRate) {
  // The second note is 1.5 times the first in frequency, a fifth above it.
  static constexpr Note NOTES[] = {{0.0f, 880.0f, 0.05f, 1.0f}, {0.07f, 1320.0f, 0.06f, 1.0f}};
  return Synthesize("Kill", 0.22f, NOTES, 2, 0.75f, sampleRate);
}

}  // namespace aimwell
