/*
 * Plays clips through the AudioSystem service, remembering only the voice begun by Play so that it
 * can be replaced, stopped or queried.
 */
#include "engine/audio/Audio.h"

namespace engine {

AudioSystem& AudioSystem::Get() { return Engine::Current().Service<AudioSystem>(); }

// Volume is fixed when the voice starts. A silent or missing clip still ends the previous voice
// and leaves _voice at 0.
void AudioSource::Play() {
  ++_playCount;
  auto& sys = AudioSystem::Get();
  if (_voice) sys.StopVoice(_voice);
  const float v = volume * sys.masterVolume();
  _voice = clip && v > 0.0f ? sys.StartVoice(clip, v) : 0;
}

void AudioSource::Stop() {
  if (_voice) AudioSystem::Get().StopVoice(_voice);
  _voice = 0;
}

// The voice id is not kept, so Stop and OnDestroy leave a one-shot playing.
void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
  ++_oneShotCount;
  auto& sys = AudioSystem::Get();
  const float v = volume * volumeScale * sys.masterVolume();
  if (oneShot && v > 0.0f) sys.StartVoice(oneShot, v);
}

bool AudioSource::isPlaying() const { return _voice && AudioSystem::Get().IsVoicePlaying(_voice); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
