#pragma once
// AudioMixer: sums the playing voices into interleaved stereo float frames.
//
// Two threads use it. The main thread starts and stops voices; the audio thread
// (the device callback) calls Mix. They share only two fixed-size queues behind one
// mutex: play requests going to the mixer and the ids of voices that finished coming
// back. The main thread holds each voice's clip until the mixer reports the voice
// finished, so the audio thread reads samples through a plain pointer and never
// frees anything. Nothing here allocates after construction.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

class AudioMixer {
 public:
  /// Voices mixed at once; a start beyond this replaces the oldest voice.
  static constexpr int MAX_VOICES = 32;
  /// Voices the main thread may have outstanding (started, not yet reported
  /// finished); a start beyond this is refused and plays nothing.
  static constexpr int MAX_OUTSTANDING = 64;

  explicit AudioMixer(int outputSampleRate = 48000);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int outputSampleRate() const { return _outputSampleRate; }

  // --- main thread ---
  /// Queues a voice playing `clip` once at `volume` (0 or more); returns its id,
  /// never 0. An empty clip or a refused start gives an id that is not playing.
  std::uint64_t Start(const std::shared_ptr<const AudioClip>& clip, float volume);
  /// Queues the end of a voice; unknown or finished ids are ignored.
  void Stop(std::uint64_t voice);
  /// Started and not yet reported finished by the mixer.
  bool IsPlaying(std::uint64_t voice);
  /// Releases the clips of voices the mixer has finished with.
  void CollectFinished();
  int outstandingVoices() const { return static_cast<int>(_held.size()); }

  // --- audio thread ---
  /// Applies the queued requests, then writes `frames` stereo frames (2 × frames
  /// floats, left then right) of the sum of the voices, clamped to -1..1.
  void Mix(float* out, int frames);

 private:
  enum class RequestKind : std::uint8_t { Start, Stop };
  struct Request {
    RequestKind kind = RequestKind::Start;
    std::uint64_t id = 0;
    const AudioClip* clip = nullptr;
    float volume = 0.0f;
  };
  struct Voice {
    std::uint64_t id = 0;
    const AudioClip* clip = nullptr;
    double position = 0.0;  // in clip samples
    double step = 1.0;      // clip samples per output frame
    float volume = 0.0f;
  };
  struct Held {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    bool stopQueued = false;
  };
  // Each outstanding voice queues at most a start and a stop, and is reported
  // finished exactly once: these capacities can never overflow.
  static constexpr int REQUEST_CAPACITY = 2 * MAX_OUTSTANDING;
  static constexpr int FINISHED_CAPACITY = MAX_OUTSTANDING;

  void ApplyRequest(const Request& r);
  /// Ends the voice at `index`, keeping the others in start order: the oldest stays
  /// first, where a full mixer takes its room from.
  void EndVoice(int index);
  void ReportFinished(std::uint64_t id);

  const int _outputSampleRate;

  // Shared between the threads, guarded by _mutex.
  std::mutex _mutex;
  std::array<Request, REQUEST_CAPACITY> _requests{};
  int _requestCount = 0;
  std::array<std::uint64_t, FINISHED_CAPACITY> _finished{};
  int _finishedCount = 0;

  // Audio thread only.
  std::array<Voice, MAX_VOICES> _voices{};
  int _voiceCount = 0;
  std::array<Request, REQUEST_CAPACITY> _applying{};
  std::array<std::uint64_t, FINISHED_CAPACITY> _justFinished{};
  int _justFinishedCount = 0;

  // Main thread only.
  std::vector<Held> _held;
  std::array<std::uint64_t, FINISHED_CAPACITY> _collecting{};
  std::uint64_t _lastId = 0;
};

}  // namespace engine
