#include "game/audio/Gunshot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace aimwell {
namespace {

struct GunshotShape {
  const char* name;
  float length;      // seconds
  float crackDecay;  // seconds to fall to 1/e
  float crackGain;
  float bodyDecay;
  float bodyCutoff;  // Hz, one-pole low-pass of the body noise
  float thumpStart;  // Hz, the thump sweeps down from here...
  float thumpEnd;    // ...to here
  float thumpDecay;
  float thumpGain;
  float tailDecay;
  float tailGain;
};

constexpr GunshotShape PISTOL{"Pistol gunshot", 0.45f, 0.006f, 0.9f, 0.050f, 1800.0f,
                              140.0f,           55.0f, 0.045f, 0.8f, 0.160f, 0.18f};
constexpr GunshotShape RIFLE{"Rifle gunshot", 0.30f, 0.004f, 1.2f, 0.030f, 4200.0f,
                             180.0f,          75.0f, 0.025f, 0.5f, 0.090f, 0.12f};

constexpr float ATTACK = 0.0015f;  // seconds of linear rise: a click-free but sharp onset
constexpr float PEAK = 0.9f;
constexpr double TWO_PI = 6.283185307179586;

// A small deterministic noise source, so a clip never depends on the game's seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : _state(seed) {}
  float Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t _state;
};

}  // namespace

std::shared_ptr<const engine::AudioClip> SynthesizeGunshot(GunshotKind kind, int sampleRate) {
  const GunshotShape& g = kind == GunshotKind::Rifle ? RIFLE : PISTOL;
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = g.name;
  clip->sampleRate = sampleRate > 0 ? sampleRate : 48000;
  const float rate = static_cast<float>(clip->sampleRate);
  const auto n = static_cast<std::size_t>(g.length * rate);
  clip->samples.resize(n);

  Noise noise(kind == GunshotKind::Rifle ? 0x9e3779b9u : 0x2545f491u);
  const float lowpass = 1.0f - std::exp(-static_cast<float>(TWO_PI) * g.bodyCutoff / rate);
  float body = 0.0f;
  float tail = 0.0f;
  float previousWhite = 0.0f;
  double thumpPhase = 0.0;
  float peak = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / rate;
    const float attack = std::min(1.0f, t / ATTACK);
    const float white = noise.Next();
    // The crack: first difference of white noise (mostly high frequencies), very short.
    const float crack = (white - previousWhite) * 0.5f * g.crackGain * std::exp(-t / g.crackDecay);
    previousWhite = white;
    // The body: low-passed noise with a slower decay.
    body += lowpass * (white - body);
    const float bodyOut = body * 2.5f * std::exp(-t / g.bodyDecay);
    // The thump: a sine sweeping down, the pressure wave of the charge.
    const float freq = g.thumpEnd + (g.thumpStart - g.thumpEnd) * std::exp(-t / g.thumpDecay);
    thumpPhase += TWO_PI * static_cast<double>(freq) / static_cast<double>(rate);
    const float thump = static_cast<float>(std::sin(thumpPhase)) * g.thumpGain * std::exp(-t / g.thumpDecay);
    // The tail: heavily filtered noise, the room answering.
    tail += 0.02f * (white - tail);
    const float tailOut = tail * 6.0f * g.tailGain * std::exp(-t / g.tailDecay);
    const float x = attack * (crack + bodyOut + thump + tailOut);
    clip->samples[i] = x;
    peak = std::max(peak, std::abs(x));
  }
  // Fade the last 5 ms so the clip ends without a click, then scale to the peak.
  const auto fade = std::min(n, static_cast<std::size_t>(0.005f * rate));
  for (std::size_t k = 0; k < fade; ++k) clip->samples[n - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
  if (peak > 0.0f)
    for (float& s : clip->samples) s *= PEAK / peak;
  return clip;
}

}  // namespace aimwell
