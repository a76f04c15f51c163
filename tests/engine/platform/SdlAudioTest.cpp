// The SDL sound backend with and without a device.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlAudioSystem.h"
#include "support/EngineFixture.h"
#include "support/Process.h"
#include "support/TestClips.h"

namespace {
using engine::AudioClip;
using testsupport::ScopedEnv;

using testsupport::Constant;

// Drives one AudioSource through the SDL sound backend, first under a driver name SDL cannot open,
// then under SDL's dummy driver. Both tests set SDL_AUDIODRIVER before they construct and install
// the SdlAudioSystem, because the device has already been opened or refused when the install
// returns. MakeSource then supplies a speaker with a short clip, and host.Step moves the engine on
// between checks.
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
  // Capturing has to start before the install, since the warning is logged during it.
  engine::LogCapture log;
  auto& audio = engine.InstallService<engine::AudioSystem>(std::make_unique<engine::SdlAudioSystem>());
  EXPECT_FALSE(static_cast<engine::SdlAudioSystem&>(audio).deviceOpen());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
  // rfind with position 0 can match only at the start, so this is a starts-with test.
  EXPECT_EQ(log.lines()[0].message.rfind("Audio device unavailable (", 0), 0u) << log.lines()[0].message;
  EXPECT_NE(log.lines()[0].message.find("); sound is off"), std::string::npos);

  engine::AudioSource* source = MakeSource();
  source->Play();
  source->Play();
  source->PlayOneShot(Constant(0.3f, 4800));
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  source->Stop();
  host.Step(3);
  // The counters record requests, not sounds heard: both plays count without a device, and so does
  // the one-shot with a null clip.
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
  // 2400 samples are half the source's own clip, so about 0.05 s.
  source->PlayOneShot(Constant(0.1f, 2400));
  source->Play();  // cuts the first play and starts again
  EXPECT_TRUE(source->isPlaying());

  // The dummy device consumes samples in real time; give it a generous while.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Leaves when the clip ends or the deadline passes; the check after the loop tells the two
  // apart.
  while (source->isPlaying() && std::chrono::steady_clock::now() < giveUp) {
    host.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->Stop();
  host.Step(1);
}

}  // namespace
