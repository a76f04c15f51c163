// The synthesized gunshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "game/audio/Gunshot.h"

namespace {
using engine::AudioClip;

// Synthesizes a pistol and a rifle shot at 48 kHz and reduces each clip to a few statistics
// through one shared lambda, measure. The loop holds both clips to the same limits, then the two
// sets of statistics are compared: the rifle must be shorter and brighter. Last, the pistol is
// synthesized again at the same rate, where the samples must match exactly, and at 22050, where
// only the duration must.
TEST(Gunshot, ClipsAreShortBoundedAudibleAndDistinct) {
  struct Stats {
    float length, peak, rms, brightness, head, tail;
  };
  auto measure = [](const AudioClip& c) {
    Stats s{c.length(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    double energy = 0.0, diffEnergy = 0.0;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
      const float x = c.samples[i];
      s.peak = std::max(s.peak, std::abs(x));
      energy += static_cast<double>(x) * x;
      if (i > 0) {
        const double d = x - c.samples[i - 1];
        diffEnergy += d * d;
      }
    }
    s.rms = static_cast<float>(std::sqrt(energy / static_cast<double>(c.samples.size())));
    // Energy of the sample-to-sample steps over energy of the samples: near 0 for a slow wave,
    // near 4 for samples alternating between +a and -a. It depends on the sample rate, so only
    // clips of equal rate compare.
    s.brightness = static_cast<float>(diffEnergy / energy);  // high-frequency share
    s.head = std::abs(c.samples.front());
    s.tail = std::abs(c.samples.back());
    return s;
  };
  const auto pistolClip = aimwell::SynthesizeGunshot(aimwell::GunshotKind::Pistol, 48000);
  const auto rifleClip = aimwell::SynthesizeGunshot(aimwell::GunshotKind::Rifle, 48000);
  for (const auto& clip : {pistolClip, rifleClip}) {
    SCOPED_TRACE(clip->name);
    // Must come before measure, which divides by the sample count and reads the first and last
    // sample.
    ASSERT_FALSE(clip->samples.empty());
    EXPECT_EQ(clip->sampleRate, 48000);
    const Stats s = measure(*clip);
    EXPECT_GT(s.length, 0.1f);
    EXPECT_LT(s.length, 1.0f);
    EXPECT_LE(s.peak, 1.0f);
    EXPECT_GT(s.peak, 0.5f);
    EXPECT_GT(s.rms, 0.02f) << "not silent";
    EXPECT_LT(s.head, 0.05f) << "starts without a click";
    EXPECT_LT(s.tail, 0.01f) << "ends without a click";
    for (float x : clip->samples) ASSERT_TRUE(std::isfinite(x));
  }
  const Stats pistol = measure(*pistolClip);
  const Stats rifle = measure(*rifleClip);
  EXPECT_LT(rifle.length, pistol.length);
  EXPECT_GT(rifle.brightness, pistol.brightness);

  // The same request gives the same sound, at any rate asked.
  EXPECT_EQ(aimwell::SynthesizeGunshot(aimwell::GunshotKind::Pistol, 48000)->samples, pistolClip->samples);
  const auto slow = aimwell::SynthesizeGunshot(aimwell::GunshotKind::Pistol, 22050);
  EXPECT_EQ(slow->sampleRate, 22050);
  EXPECT_NEAR(slow->length(), pistol.length, 0.001f);
}

}  // namespace
