// The hit and kill sounds: a shot on a bot plays the hit, a kill plays the kill sound
// instead of that shot's hit, both through the view's sound player and the mixer's
// master volume; and the two clips are distinct, short and within full scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/audio/FeedbackSounds.h"
#include "game/player/CharacterFire.h"
#include "game/player/HitSounds.h"
#include "game/targets/BotHealth.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::HitSounds;

// Records the clips that start, at their volume.
class RecordingAudio : public engine::AudioSystem {
 public:
  struct Start {
    const engine::AudioClip* clip;
    float volume;
  };
  std::vector<Start> starts;
  std::uint64_t StartVoice(const std::shared_ptr<const engine::AudioClip>& clip, float volume) override {
    starts.push_back({clip.get(), volume});
    return ++_lastVoice;
  }
};

class HitSoundsTest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    ASSERT_NE(LoadInit(), nullptr);
    auto recording = std::make_unique<RecordingAudio>();
    audio = recording.get();
    engine.InstallService<engine::AudioSystem>(std::move(recording));
    engine::BuildScope scope;
    auto* view = engine::GameObject::Create("View");
    source = view->AddComponent<engine::AudioSource>();
    fire = view->AddComponent<aimwell::CharacterFire>();
    sounds = view->AddComponent<HitSounds>();
    sounds->fire = fire;
    sounds->audioSource = source;
    sounds->hitClip = hit;
    sounds->killClip = kill;
  }

  RecordingAudio* audio = nullptr;
  engine::AudioSource* source = nullptr;
  aimwell::CharacterFire* fire = nullptr;
  HitSounds* sounds = nullptr;
  std::shared_ptr<const engine::AudioClip> hit = aimwell::SynthesizeHitSound();
  std::shared_ptr<const engine::AudioClip> kill = aimwell::SynthesizeKillSound();
};

TEST_F(HitSoundsTest, AHitPlaysTheHitAndAKillPlaysOnlyTheKill) {
  host.Step();
  fire->OnShotHit.Raise();
  ASSERT_EQ(audio->starts.size(), 1u);
  EXPECT_EQ(audio->starts[0].clip, hit.get());
  EXPECT_FLOAT_EQ(audio->starts[0].volume, sounds->hitVolume);

  host.Step();
  aimwell::BotHealth::OnBotDeath.Raise(nullptr);  // the killing shot: death first, then its hit
  fire->OnShotHit.Raise();
  ASSERT_EQ(audio->starts.size(), 2u);
  EXPECT_EQ(audio->starts[1].clip, kill.get());

  host.Step();
  fire->OnShotHit.Raise();  // the next frame's hit sounds again
  ASSERT_EQ(audio->starts.size(), 3u);
  EXPECT_EQ(audio->starts[2].clip, hit.get());

  // The master volume scales them, and 0 starts nothing.
  audio->SetMasterVolume(0.5f);
  fire->OnShotHit.Raise();
  ASSERT_EQ(audio->starts.size(), 4u);
  EXPECT_FLOAT_EQ(audio->starts[3].volume, sounds->hitVolume * 0.5f);
  audio->SetMasterVolume(0.0f);
  fire->OnShotHit.Raise();
  aimwell::BotHealth::OnBotDeath.Raise(nullptr);
  EXPECT_EQ(audio->starts.size(), 4u);

  // Disabled: no sound at all.
  audio->SetMasterVolume(1.0f);
  sounds->SetEnabled(false);
  fire->OnShotHit.Raise();
  EXPECT_EQ(audio->starts.size(), 4u);
}

TEST(FeedbackSoundsTest, TheClipsAreShortDistinctAndWithinFullScale) {
  const auto hit = aimwell::SynthesizeHitSound(48000);
  const auto kill = aimwell::SynthesizeKillSound(48000);
  EXPECT_NEAR(hit->length(), 0.06f, 0.001f);
  EXPECT_NEAR(kill->length(), 0.22f, 0.001f);
  for (const auto& clip : {hit, kill}) {
    float peak = 0.0f;
    for (float s : clip->samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.5f) << clip->name;
    EXPECT_LT(peak, 0.8f) << clip->name;
    EXPECT_LT(std::abs(clip->samples.front()), 0.05f) << clip->name << " starts without a click";
    EXPECT_LT(std::abs(clip->samples.back()), 0.01f) << clip->name << " ends without a click";
  }
  EXPECT_EQ(aimwell::SynthesizeHitSound(48000)->samples, hit->samples) << "the same rate, the same samples";
}

}  // namespace
