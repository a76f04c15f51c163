/*
 * Mixes mono clips into interleaved stereo floats for an audio callback. Start and Stop don't
 * touch the playing voices: they queue requests under _mutex, and Mix takes the queue over at the
 * beginning of its next block. Finished ids travel back the same way, and CollectFinished then
 * drops the matching entries of _held. Those entries own the clips, because the voices only carry
 * raw pointers.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>

namespace engine {

AudioMixer::AudioMixer(int outputSampleRate) : _outputSampleRate(outputSampleRate > 0 ? outputSampleRate : 48000) {
  _held.reserve(MAX_OUTSTANDING);
}

// An id comes back even when nothing will play (no clip, no samples, no free slot); IsPlaying then
// reports false for it, since _held has no entry.
std::uint64_t AudioMixer::Start(const std::shared_ptr<const AudioClip>& clip, float volume) {
  const std::uint64_t id = ++_lastId;
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return id;
  CollectFinished();
  if (static_cast<int>(_held.size()) >= MAX_OUTSTANDING) return id;  // device stalled: drop the sound
  // Held before the request is queued, so the raw clip pointer stays valid until the mixer reports
  // the voice finished.
  _held.push_back({id, clip, false});
  std::lock_guard lock(_mutex);
  assert(_requestCount < REQUEST_CAPACITY && "audio request queue overflow");
  _requests[static_cast<std::size_t>(_requestCount++)] = {RequestKind::Start, id, clip.get(), std::max(volume, 0.0f)};
  return id;
}

void AudioMixer::Stop(std::uint64_t voice) {
  for (Held& h : _held) {
    if (h.id != voice) continue;
    // The entry stays in _held until the mixer confirms the end, so this flag keeps repeated calls
    // from queueing a second Stop.
    if (h.stopQueued) return;
    h.stopQueued = true;
    std::lock_guard lock(_mutex);
    assert(_requestCount < REQUEST_CAPACITY && "audio request queue overflow");
    _requests[static_cast<std::size_t>(_requestCount++)] = {RequestKind::Stop, voice, nullptr, 0.0f};
    return;
  }
}

bool AudioMixer::IsPlaying(std::uint64_t voice) {
  CollectFinished();
  return std::any_of(_held.begin(), _held.end(), [voice](const Held& h) { return h.id == voice; });
}

void AudioMixer::CollectFinished() {
  int n = 0;
  {
    // Only the copy happens under the lock; erasing, which may free a clip, is done after it so
    // that Mix is not kept waiting.
    std::lock_guard lock(_mutex);
    n = _finishedCount;
    std::copy_n(_finished.begin(), n, _collecting.begin());
    _finishedCount = 0;
  }
  for (int i = 0; i < n; ++i) {
    const std::uint64_t id = _collecting[static_cast<std::size_t>(i)];
    std::erase_if(_held, [id](const Held& h) { return h.id == id; });
  }
}

void AudioMixer::ReportFinished(std::uint64_t id) {
  _justFinished[static_cast<std::size_t>(_justFinishedCount++)] = id;
}

void AudioMixer::EndVoice(int index) {
  ReportFinished(_voices[static_cast<std::size_t>(index)].id);
  // Closing the gap by shifting keeps the voices in starting order, which is what makes index 0
  // the oldest.
  std::move(_voices.begin() + index + 1, _voices.begin() + _voiceCount, _voices.begin() + index);
  --_voiceCount;
}

void AudioMixer::ApplyRequest(const Request& r) {
  if (r.kind == RequestKind::Stop) {
    for (int i = 0; i < _voiceCount; ++i) {
      if (_voices[static_cast<std::size_t>(i)].id != r.id) continue;
      EndVoice(i);
      return;
    }
    return;
  }
  if (_voiceCount == MAX_VOICES) EndVoice(0);  // full: the oldest voice makes room
  Voice& v = _voices[static_cast<std::size_t>(_voiceCount++)];
  v.id = r.id;
  v.clip = r.clip;
  v.position = 0.0;
  // Source samples advanced per output frame: a 24000 Hz clip at 48000 Hz output gives 0.5, so
  // each sample spans two frames.
  v.step = static_cast<double>(r.clip->sampleRate) / static_cast<double>(_outputSampleRate);
  v.volume = r.volume;
}

void AudioMixer::Mix(float* out, int frames) {
  _justFinishedCount = 0;
  int n = 0;
  {
    std::lock_guard lock(_mutex);
    n = _requestCount;
    std::copy_n(_requests.begin(), n, _applying.begin());
    _requestCount = 0;
  }
  for (int i = 0; i < n; ++i) ApplyRequest(_applying[static_cast<std::size_t>(i)]);

  std::fill_n(out, static_cast<std::size_t>(frames) * 2, 0.0f);
  int kept = 0;
  for (int vi = 0; vi < _voiceCount; ++vi) {
    Voice v = _voices[static_cast<std::size_t>(vi)];
    const std::vector<float>& s = v.clip->samples;
    const double size = static_cast<double>(s.size());
    for (int f = 0; f < frames && v.position < size; ++f) {
      // Linear interpolation between neighbouring samples; a clip at the output rate
      // lands exactly on its samples.
      const auto i0 = static_cast<std::size_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(i0));
      const float a = s[i0];
      // Past the last sample the interpolation runs towards silence instead of reading beyond the
      // clip.
      const float b = i0 + 1 < s.size() ? s[i0 + 1] : 0.0f;
      const float x = (a + (b - a) * frac) * v.volume;
      out[2 * f] += x;
      out[2 * f + 1] += x;
      v.position += v.step;
    }
    // Survivors are packed to the front in order; kept never exceeds vi, so no unread voice is
    // overwritten.
    if (v.position < size)
      _voices[static_cast<std::size_t>(kept++)] = v;
    else
      ReportFinished(v.id);
  }
  _voiceCount = kept;
  // Clamped only after all voices are summed: two at 0.8 add up to 1.6 and come out as 1.0.
  for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);

  if (_justFinishedCount == 0) return;
  std::lock_guard lock(_mutex);
  assert(_finishedCount + _justFinishedCount <= FINISHED_CAPACITY && "audio finished queue overflow");
  std::copy_n(_justFinished.begin(), _justFinishedCount, _finished.begin() + _finishedCount);
  _finishedCount += _justFinishedCount;
}

}  // namespace engine
