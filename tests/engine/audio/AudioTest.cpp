// Sound: the mixer driven directly (no device), the SDL backend with and without a
// device, and the synthesized gunshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Gunshot.h"
#include "engine/audio/SdlAudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace {
using engine::AudioClip;
using engine::AudioMixer;

std::shared_ptr<const AudioClip> Constant(float value, std::size_t samples, int rate = 48000) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = rate;
  c->samples.assign(samples, value);
  return c;
}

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
  const float expected[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -0.5f};
  for (int f = 0; f < 8; ++f) EXPECT_FLOAT_EQ(out[2 * f], expected[f]) << "frame " << f;
  EXPECT_FALSE(m.IsPlaying(v)) << "four samples at half rate last exactly eight frames";
}

TEST(AudioMixer, FullMixerReplacesTheOldestVoice) {
  AudioMixer m;
  std::vector<std::uint64_t> ids;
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
  EXPECT_FALSE(m.IsPlaying(m.Start(Constant(0.5f, 0), 1.0f)));
  auto out = Mix(m, 2);
  EXPECT_EQ(out, std::vector<float>(4, 0.0f));
}

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _previous = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (_previous.empty())
      unsetenv(_name);
    else
      setenv(_name, _previous.c_str(), 1);
  }

 private:
  const char* _name;
  std::string _previous;
};

class SdlAudioTest : public testsupport::EngineTest {
 protected:
  engine::AudioSource* MakeSource() {
    auto* s = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    s->clip = Constant(0.2f, 4800);  // 0.1 s
    return s;
  }
};

TEST_F(SdlAudioTest, NoDeviceMeansSilenceAndOneLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-audio-driver");
  engine::LogCapture log;
  auto& audio = engine.InstallService<engine::AudioSystem>(std::make_unique<engine::SdlAudioSystem>());
  EXPECT_FALSE(static_cast<engine::SdlAudioSystem&>(audio).deviceOpen());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.lines()[0].message.rfind("Audio device unavailable (", 0), 0u) << log.lines()[0].message;
  EXPECT_NE(log.lines()[0].message.find("); sound is off"), std::string::npos);

  engine::AudioSource* source = MakeSource();
  source->Play();
  source->Play();
  source->PlayOneShot(engine::SynthesizeGunshot(engine::GunshotKind::Pistol));
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  source->Stop();
  host.Step(3);
  EXPECT_EQ(source->playCount(), 2);
  EXPECT_EQ(source->oneShotCount(), 2);
  EXPECT_EQ(log.lines().size(), 1u) << "the missing device is reported once, not per sound";
}

TEST_F(SdlAudioTest, DeviceSourcePlaysRestartsAndFinishes) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  auto& audio = static_cast<engine::SdlAudioSystem&>(
      engine.InstallService<engine::AudioSystem>(std::make_unique<engine::SdlAudioSystem>()));
  ASSERT_TRUE(audio.deviceOpen());
  engine::AudioSource* source = MakeSource();
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  source->PlayOneShot(Constant(0.1f, 2400));
  source->Play();  // cuts the first play and starts again
  EXPECT_TRUE(source->isPlaying());

  // The dummy device consumes samples in real time; give it a generous while.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (source->isPlaying() && std::chrono::steady_clock::now() < giveUp) {
    host.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->Stop();
  host.Step(1);
}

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
    s.brightness = static_cast<float>(diffEnergy / energy);  // high-frequency share
    s.head = std::abs(c.samples.front());
    s.tail = std::abs(c.samples.back());
    return s;
  };
  const auto pistolClip = engine::SynthesizeGunshot(engine::GunshotKind::Pistol, 48000);
  const auto rifleClip = engine::SynthesizeGunshot(engine::GunshotKind::Rifle, 48000);
  for (const auto& clip : {pistolClip, rifleClip}) {
    SCOPED_TRACE(clip->name);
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
  EXPECT_EQ(engine::SynthesizeGunshot(engine::GunshotKind::Pistol, 48000)->samples, pistolClip->samples);
  const auto slow = engine::SynthesizeGunshot(engine::GunshotKind::Pistol, 22050);
  EXPECT_EQ(slow->sampleRate, 22050);
  EXPECT_NEAR(slow->length(), pistol.length, 0.001f);
}

}  // namespace
