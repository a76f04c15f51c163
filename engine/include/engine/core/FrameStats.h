#pragma once
// FrameStats: the frame times of the last few seconds, for a performance readout:
// the average frame rate and the 1% low (the frame rate of the slowest 1% of the
// frames, at least one frame) over the last `window` seconds, and the last
// GRAPH_FRAMES frame times for a graph. Fixed buffers: adding a frame or reading the
// statistics never allocates.

#include <array>
#include <cstddef>

namespace engine {

class FrameStats {
 public:
  /// Frames kept at most: the window holds fewer at very high frame rates.
  static constexpr std::size_t CAPACITY = 8192;
  static constexpr std::size_t GRAPH_FRAMES = 240;

  explicit FrameStats(float windowSeconds = 5.0f) : _window(windowSeconds) {}

  /// One frame: its duration and the time from its input poll to its buffer swap, seconds.
  void Add(float frameSeconds, float inputToSwapSeconds);
  void Clear();

  std::size_t count() const { return _count; }
  float lastFrameSeconds() const { return _lastFrame; }
  float lastInputToSwapSeconds() const { return _lastInputToSwap; }
  /// Frames per second over the window (0 without frames).
  float AverageFps() const;
  /// Frames per second of the slowest 1% of the window's frames (0 without frames).
  float OnePercentLowFps() const;
  /// The i-th of the last GRAPH_FRAMES frame times, oldest first (0 before it existed).
  float GraphFrame(std::size_t i) const;

 private:
  /// Frames of the window, newest backwards, and their total time.
  std::size_t WindowFrames(double& total) const;
  float At(std::size_t back) const;  // 0: the newest

  float _window;
  std::array<float, CAPACITY> _frames{};
  mutable std::array<float, CAPACITY> _scratch{};
  std::size_t _next = 0;
  std::size_t _count = 0;
  float _lastFrame = 0.0f;
  float _lastInputToSwap = 0.0f;
};

}  // namespace engine
