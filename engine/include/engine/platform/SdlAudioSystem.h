#pragma once
// The desktop sound backend: an SDL audio device (48 kHz stereo float) whose
// callback runs an AudioMixer. When no device opens, it logs one line and stays
// silent: every sound call still works and nothing plays.

#include <cstdint>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class SdlAudioSystem : public AudioSystem {
 public:
  static constexpr int SAMPLE_RATE = 48000;  // frames per second asked of the device

  SdlAudioSystem();
  ~SdlAudioSystem() override;
  SdlAudioSystem(const SdlAudioSystem&) = delete;
  SdlAudioSystem& operator=(const SdlAudioSystem&) = delete;

  /// Whether a device is open and mixing.
  bool deviceOpen() const { return _device != 0; }

  std::uint64_t StartVoice(const std::shared_ptr<const AudioClip>& clip, float volume) override;
  void StopVoice(std::uint64_t voice) override;
  bool IsVoicePlaying(std::uint64_t voice) const override;
  void OnEndFrame() override;

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  std::unique_ptr<AudioMixer> _mixer;  // present while a device is open
  std::uint32_t _device = 0;           // SDL_AudioDeviceID, 0 for none
  bool _subsystemUp = false;
};

}  // namespace engine
