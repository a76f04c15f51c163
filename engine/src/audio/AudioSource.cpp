#include "engine/audio/Audio.h"

namespace engine {

AudioSystem& AudioSystem::Get() { return Engine::Current().Service<AudioSystem>(); }

void AudioSource::Play() {
  ++playCount_;
  auto& sys = AudioSystem::Get();
  if (voice_) sys.StopVoice(voice_);
  voice_ = clip ? sys.StartVoice(clip, volume) : 0;
}

void AudioSource::Stop() {
  if (voice_) AudioSystem::Get().StopVoice(voice_);
  voice_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
  ++oneShotCount_;
  if (oneShot) AudioSystem::Get().StartVoice(oneShot, volume * volumeScale);
}

bool AudioSource::isPlaying() const { return voice_ && AudioSystem::Get().IsVoicePlaying(voice_); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
