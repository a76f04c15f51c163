#include "engine/audio/SdlAudioSystem.h"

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
  subsystemUp_ = true;
  SDL_AudioSpec want{};
  want.freq = SAMPLE_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // ~11 ms a callback at 48 kHz: short enough for a gunshot to feel immediate
  want.callback = &SdlAudioSystem::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Any device format is accepted: SDL converts from the float stereo we mix.
  mixer_ = std::make_unique<AudioMixer>(SAMPLE_RATE);
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    ReportUnavailable();
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioSystem::~SdlAudioSystem() {
  // Closing waits for a running callback, so the mixer outlives its last use.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  mixer_.reset();
  if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSystem::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* sys = static_cast<SdlAudioSystem*>(self);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  sys->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

std::uint64_t SdlAudioSystem::StartVoice(const std::shared_ptr<const AudioClip>& clip, float volume) {
  if (!mixer_) return AudioSystem::StartVoice(clip, volume);
  return mixer_->Start(clip, volume);
}

void SdlAudioSystem::StopVoice(std::uint64_t voice) {
  if (mixer_) mixer_->Stop(voice);
}

bool SdlAudioSystem::IsVoicePlaying(std::uint64_t voice) const { return mixer_ && mixer_->IsPlaying(voice); }

void SdlAudioSystem::OnEndFrame() {
  if (mixer_) mixer_->CollectFinished();
}

}  // namespace engine
