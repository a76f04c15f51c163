#include "engine/platform/SdlAudioSystem.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
void ReportUnavailable() {
  Log::Warning(std::string("Audio device unavailable (") + SDL_GetError() + "); sound is off");
}
}  // namespace

SdlAudioSystem::SdlAudioSystem() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    ReportUnavailable();
    return;
  }
  _subsystemUp = true;
  SDL_AudioSpec want{};
  want.freq = SAMPLE_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // ~11 ms a callback at 48 kHz: short enough for a gunshot to feel immediate
  want.callback = &SdlAudioSystem::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Any device format is accepted: SDL converts from the float stereo we mix.
  _mixer = std::make_unique<AudioMixer>(SAMPLE_RATE);
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    ReportUnavailable();
    _mixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystemUp = false;
    return;
  }
  SDL_PauseAudioDevice(_device, 0);
}

SdlAudioSystem::~SdlAudioSystem() {
  // Closing waits for a running callback, so the mixer outlives its last use.
  if (_device != 0) SDL_CloseAudioDevice(_device);
  _device = 0;
  _mixer.reset();
  if (_subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSystem::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* sys = static_cast<SdlAudioSystem*>(self);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  sys->_mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

std::uint64_t SdlAudioSystem::StartVoice(const std::shared_ptr<const AudioClip>& clip, float volume) {
  if (!_mixer) return AudioSystem::StartVoice(clip, volume);
  return _mixer->Start(clip, volume);
}

void SdlAudioSystem::StopVoice(std::uint64_t voice) {
  if (_mixer) _mixer->Stop(voice);
}

bool SdlAudioSystem::IsVoicePlaying(std::uint64_t voice) const { return _mixer && _mixer->IsPlaying(voice); }

void SdlAudioSystem::OnEndFrame() {
  if (_mixer) _mixer->CollectFinished();
}

}  // namespace engine
