#include "engine/audio/Audio.h"

namespace engine {

AudioSystem& AudioSystem::Get() { return Engine::Current().Service<AudioSystem>(); }

void AudioSource::Play() {
  ++_playCount;
  auto& sys = AudioSystem::Get();
  if (_voice) sys.StopVoice(_voice);
  _voice = clip ? sys.StartVoice(clip, volume) : 0;
}

void AudioSource::Stop() {
  if (_voice) AudioSystem::Get().StopVoice(_voice);
  _voice = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
  ++_oneShotCount;
  if (oneShot) AudioSystem::Get().StartVoice(oneShot, volume * volumeScale);
}

bool AudioSource::isPlaying() const { return _voice && AudioSystem::Get().IsVoicePlaying(_voice); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
