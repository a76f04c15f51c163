#pragma once
// Sound: clips of mono 32-bit float samples and sources that play them. The mixing
// backend is the AudioSystem service: SDL audio on the desktop, a silent one that
// only counts plays when headless or when no device opens.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 48000;
  std::vector<float> samples;  // mono, -1..1
  /// Seconds.
  float length() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
  }
};

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;  // the source's own clip
  float volume = 1.0f;

  /// Restarts the source's own clip (a second Play cuts the first).
  void Play();
  void Stop();
  /// Plays `clip` once over whatever is playing.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;

  int playCount() const { return _playCount; }
  int oneShotCount() const { return _oneShotCount; }

  void OnDestroy() override;

 private:
  int _playCount = 0;
  int _oneShotCount = 0;
  std::uint64_t _voice = 0;  // the voice of the own clip, 0 for none
};

/// The mixer behind every AudioSource. The base class is silent.
class AudioSystem : public EngineService {
 public:
  static AudioSystem& Get();
  /// Starts a voice; returns its id (never 0).
  virtual std::uint64_t StartVoice(const std::shared_ptr<const AudioClip>& clip, float volume) {
    (void)clip;
    (void)volume;
    return ++_lastVoice;
  }
  virtual void StopVoice(std::uint64_t voice) { (void)voice; }
  /// Scales every sound a source starts from now on, 0 (silent: no voice starts) to 1.
  void SetMasterVolume(float volume) { _masterVolume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume); }
  float masterVolume() const { return _masterVolume; }
  virtual bool IsVoicePlaying(std::uint64_t voice) const {
    (void)voice;
    return false;
  }

 protected:
  std::uint64_t _lastVoice = 0;
  float _masterVolume = 1.0f;
};

}  // namespace engine
