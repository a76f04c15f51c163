// Sound: the mixer driven directly, without a device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "support/TestClips.h"

namespace {
using engine::AudioClip;
using engine::AudioMixer;

using testsupport::Constant;

// Returns interleaved stereo, two floats per frame, so frame f has its left sample at 2f and its
// right at 2f + 1. The fill value lies outside the mixer's -1 to 1 output, so a slot left
// unwritten can't pass for sound or silence.
std::vector<float> Mix(AudioMixer& m, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, -7.0f);  // garbage the mixer must overwrite
  m.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, OverlappingOneShotsAddUp) {
  AudioMixer m(48000);
  const auto a = m.Start(Constant(0.25f, 100), 1.0f);
  const auto b = m.Start(Constant(0.5f, 40), 1.0f);
  auto out = Mix(m, 120);
  for (int f = 0; f < 120; ++f) {
    // Frames 0 to 39 carry both clips (0.25 + 0.5), frames 40 to 99 only the longer one, and the
    // last 20 must be silence.
    const float expected = f < 40 ? 0.75f : (f < 100 ? 0.25f : 0.0f);
    ASSERT_FLOAT_EQ(out[2 * f], expected) << "left, frame " << f;
    ASSERT_FLOAT_EQ(out[2 * f + 1], expected) << "right, frame " << f;
  }
  EXPECT_FALSE(m.IsPlaying(a));
  EXPECT_FALSE(m.IsPlaying(b));
  EXPECT_EQ(m.outstandingVoices(), 0) << "finished clips are released";
}

TEST(AudioMixer, VolumeScalesAndTheSumIsClamped) {
  const struct {
    float sample, volumeA, volumeB, expected;
  } cases[] = {
      {0.5f, 0.5f, 0.5f, 0.5f},    // two half-volume voices
      {0.8f, 1.0f, 1.0f, 1.0f},    // 1.6 clamps to full scale
      {-0.8f, 1.0f, 1.0f, -1.0f},  // and so does -1.6
      {0.5f, 0.0f, -3.0f, 0.0f},   // negative volume counts as silence
  };
  for (const auto& c : cases) {
    // A new mixer per case: the ten-frame clips outlast the four frames mixed and would add to the
    // next case's sum.
    AudioMixer m;
    m.Start(Constant(c.sample, 10), c.volumeA);
    m.Start(Constant(c.sample, 10), c.volumeB);
    auto out = Mix(m, 4);
    EXPECT_FLOAT_EQ(out[0], c.expected) << c.sample << " at " << c.volumeA << " and " << c.volumeB;
  }
}

TEST(AudioMixer, StopSilencesOnlyThatVoice) {
  AudioMixer m;
  const auto a = m.Start(Constant(0.25f, 1000), 1.0f);
  const auto b = m.Start(Constant(0.5f, 1000), 1.0f);
  Mix(m, 10);
  EXPECT_TRUE(m.IsPlaying(a));
  m.Stop(a);
  EXPECT_TRUE(m.IsPlaying(a)) << "playing until the mixer has taken the stop";
  auto out = Mix(m, 10);
  // A stop is taken before the block is mixed, so even its first frame lacks the 0.25 of the
  // stopped voice.
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FALSE(m.IsPlaying(a));
  EXPECT_TRUE(m.IsPlaying(b));
  m.Stop(a);  // already gone: ignored
  m.Stop(12345);
  Mix(m, 1);
  EXPECT_TRUE(m.IsPlaying(b));
}

TEST(AudioMixer, ClipAtAnotherRateIsResampled) {
  AudioMixer m(48000);
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = 24000;  // half the output rate: each sample lasts two frames
  c->samples = {0.0f, 1.0f, 0.0f, -1.0f};
  const auto v = m.Start(c, 1.0f);
  auto out = Mix(m, 8);
  // Each output frame moves half a source sample, with linear interpolation between neighbours:
  // frame 1 is halfway from 0 to 1, so 0.5. Frame 7 lies past the last sample and is halfway from
  // -1 to zero.
  const float expected[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -0.5f};
  for (int f = 0; f < 8; ++f) EXPECT_FLOAT_EQ(out[2 * f], expected[f]) << "frame " << f;
  EXPECT_FALSE(m.IsPlaying(v)) << "four samples at half rate last exactly eight frames";
}

TEST(AudioMixer, FullMixerReplacesTheOldestVoice) {
  AudioMixer m;
  std::vector<std::uint64_t> ids;
  // The <= starts one voice more than fits. The samples are quiet so that the sum stays below the
  // clamp and its level tells how many voices sound.
  for (int i = 0; i <= AudioMixer::MAX_VOICES; ++i) ids.push_back(m.Start(Constant(0.01f, 1000), 1.0f));
  auto out = Mix(m, 1);
  EXPECT_NEAR(out[0], 0.01f * AudioMixer::MAX_VOICES, 1e-5f);
  EXPECT_FALSE(m.IsPlaying(ids.front()));
  EXPECT_TRUE(m.IsPlaying(ids.back()));
}

TEST(AudioMixer, StalledDeviceDropsNewSoundsInsteadOfGrowing) {
  // Without a running callback nothing is ever reported finished.
  AudioMixer m;
  for (int i = 0; i < AudioMixer::MAX_OUTSTANDING; ++i) m.Start(Constant(0.1f, 10), 1.0f);
  const auto refused = m.Start(Constant(0.1f, 10), 1.0f);
  // A refused start still returns a nonzero id, one that simply reads as not playing.
  EXPECT_NE(refused, 0u);
  EXPECT_FALSE(m.IsPlaying(refused));
  EXPECT_EQ(m.outstandingVoices(), AudioMixer::MAX_OUTSTANDING);
  Mix(m, 20);  // the device catches up
  m.CollectFinished();
  EXPECT_EQ(m.outstandingVoices(), 0);
  EXPECT_TRUE(m.IsPlaying(m.Start(Constant(0.1f, 10), 1.0f)));
}

TEST(AudioMixer, EmptyClipPlaysNothing) {
  AudioMixer m;
  EXPECT_FALSE(m.IsPlaying(m.Start(nullptr, 1.0f)));
  // Both are known to be silent at once, before any Mix.
  EXPECT_FALSE(m.IsPlaying(m.Start(Constant(0.5f, 0), 1.0f)));
  auto out = Mix(m, 2);
  EXPECT_EQ(out, std::vector<float>(4, 0.0f));
}

}  // namespace
