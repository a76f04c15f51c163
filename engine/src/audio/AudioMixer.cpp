#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>

namespace engine {

AudioMixer::AudioMixer(int outputSampleRate) : outputSampleRate_(outputSampleRate > 0 ? outputSampleRate : 48000) {
  held_.reserve(MAX_OUTSTANDING);
}

std::uint64_t AudioMixer::Start(const std::shared_ptr<const AudioClip>& clip, float volume) {
  const std::uint64_t id = ++lastId_;
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return id;
  CollectFinished();
  if (static_cast<int>(held_.size()) >= MAX_OUTSTANDING) return id;  // device stalled: drop the sound
  held_.push_back({id, clip, false});
  std::lock_guard lock(mutex_);
  assert(requestCount_ < REQUEST_CAPACITY && "audio request queue overflow");
  requests_[static_cast<std::size_t>(requestCount_++)] = {RequestKind::Start, id, clip.get(), std::max(volume, 0.0f)};
  return id;
}

void AudioMixer::Stop(std::uint64_t voice) {
  for (Held& h : held_) {
    if (h.id != voice) continue;
    if (h.stopQueued) return;
    h.stopQueued = true;
    std::lock_guard lock(mutex_);
    assert(requestCount_ < REQUEST_CAPACITY && "audio request queue overflow");
    requests_[static_cast<std::size_t>(requestCount_++)] = {RequestKind::Stop, voice, nullptr, 0.0f};
    return;
  }
}

bool AudioMixer::IsPlaying(std::uint64_t voice) {
  CollectFinished();
  return std::any_of(held_.begin(), held_.end(), [voice](const Held& h) { return h.id == voice; });
}

void AudioMixer::CollectFinished() {
  int n = 0;
  {
    std::lock_guard lock(mutex_);
    n = finishedCount_;
    std::copy_n(finished_.begin(), n, collecting_.begin());
    finishedCount_ = 0;
  }
  for (int i = 0; i < n; ++i) {
    const std::uint64_t id = collecting_[static_cast<std::size_t>(i)];
    std::erase_if(held_, [id](const Held& h) { return h.id == id; });
  }
}

void AudioMixer::ReportFinished(std::uint64_t id) {
  justFinished_[static_cast<std::size_t>(justFinishedCount_++)] = id;
}

void AudioMixer::EndVoice(int index) {
  ReportFinished(voices_[static_cast<std::size_t>(index)].id);
  std::move(voices_.begin() + index + 1, voices_.begin() + voiceCount_, voices_.begin() + index);
  --voiceCount_;
}

void AudioMixer::ApplyRequest(const Request& r) {
  if (r.kind == RequestKind::Stop) {
    for (int i = 0; i < voiceCount_; ++i) {
      if (voices_[static_cast<std::size_t>(i)].id != r.id) continue;
      EndVoice(i);
      return;
    }
    return;
  }
  if (voiceCount_ == MAX_VOICES) EndVoice(0);  // full: the oldest voice makes room
  Voice& v = voices_[static_cast<std::size_t>(voiceCount_++)];
  v.id = r.id;
  v.clip = r.clip;
  v.position = 0.0;
  v.step = static_cast<double>(r.clip->sampleRate) / static_cast<double>(outputSampleRate_);
  v.volume = r.volume;
}

void AudioMixer::Mix(float* out, int frames) {
  justFinishedCount_ = 0;
  int n = 0;
  {
    std::lock_guard lock(mutex_);
    n = requestCount_;
    std::copy_n(requests_.begin(), n, applying_.begin());
    requestCount_ = 0;
  }
  for (int i = 0; i < n; ++i) ApplyRequest(applying_[static_cast<std::size_t>(i)]);

  std::fill_n(out, static_cast<std::size_t>(frames) * 2, 0.0f);
  int kept = 0;
  for (int vi = 0; vi < voiceCount_; ++vi) {
    Voice v = voices_[static_cast<std::size_t>(vi)];
    const std::vector<float>& s = v.clip->samples;
    const double size = static_cast<double>(s.size());
    for (int f = 0; f < frames && v.position < size; ++f) {
      // Linear interpolation between neighbouring samples; a clip at the output rate
      // lands exactly on its samples.
      const auto i0 = static_cast<std::size_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(i0));
      const float a = s[i0];
      const float b = i0 + 1 < s.size() ? s[i0 + 1] : 0.0f;
      const float x = (a + (b - a) * frac) * v.volume;
      out[2 * f] += x;
      out[2 * f + 1] += x;
      v.position += v.step;
    }
    if (v.position < size)
      voices_[static_cast<std::size_t>(kept++)] = v;
    else
      ReportFinished(v.id);
  }
  voiceCount_ = kept;
  for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);

  if (justFinishedCount_ == 0) return;
  std::lock_guard lock(mutex_);
  assert(finishedCount_ + justFinishedCount_ <= FINISHED_CAPACITY && "audio finished queue overflow");
  std::copy_n(justFinished_.begin(), justFinishedCount_, finished_.begin() + finishedCount_);
  finishedCount_ += justFinishedCount_;
}

}  // namespace engine
