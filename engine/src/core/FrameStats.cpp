/*
 * Keeps recent frame times in a ring and derives frame rates from the newest ones that fit a time
 * window.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <functional>

namespace engine {

void FrameStats::Add(float frameSeconds, float inputToSwapSeconds) {
  _frames[_next] = frameSeconds;
  _next = (_next + 1) % CAPACITY;
  _count = std::min(_count + 1, CAPACITY);
  _lastFrame = frameSeconds;
  _lastInputToSwap = inputToSwapSeconds;
}

void FrameStats::Clear() {
  _next = 0;
  _count = 0;
  _lastFrame = 0.0f;
  _lastInputToSwap = 0.0f;
}

// back counts from the newest frame, at 0. Adding CAPACITY first keeps the unsigned index from
// passing below zero: with _next at 0, the newest is in slot CAPACITY - 1.
float FrameStats::At(std::size_t back) const { return _frames[(_next + CAPACITY - 1 - back) % CAPACITY]; }

std::size_t FrameStats::WindowFrames(double& total) const {
  total = 0.0;
  std::size_t n = 0;
  // The newest frames whose times add up to the window; always at least one.
  while (n < _count && (n == 0 || total + static_cast<double>(At(n)) <= static_cast<double>(_window))) {
    total += static_cast<double>(At(n));
    ++n;
  }
  return n;
}

float FrameStats::AverageFps() const {
  double total = 0.0;
  const std::size_t n = WindowFrames(total);
  // Frames over total time, not a mean of rates: 10, 10 and 30 ms give 3 / 0.05 = 60 fps.
  return n > 0 && total > 0.0 ? static_cast<float>(static_cast<double>(n) / total) : 0.0f;
}

float FrameStats::OnePercentLowFps() const {
  double total = 0.0;
  const std::size_t n = WindowFrames(total);
  if (n == 0) return 0.0f;
  for (std::size_t i = 0; i < n; ++i) _scratch[i] = At(i);
  // Rounded down but at least one: 250 frames use the slowest 2, 50 frames use 1.
  const std::size_t slowest = std::max<std::size_t>(1, n / 100);
  // The `slowest` longest frames first.
  std::nth_element(_scratch.begin(), _scratch.begin() + static_cast<std::ptrdiff_t>(slowest - 1),
                   _scratch.begin() + static_cast<std::ptrdiff_t>(n), std::greater<float>());
  double sum = 0.0;
  for (std::size_t i = 0; i < slowest; ++i) sum += static_cast<double>(_scratch[i]);
  return sum > 0.0 ? static_cast<float>(static_cast<double>(slowest) / sum) : 0.0f;
}

// The graph is right-aligned: the last index is the newest frame, and slots without history yet
// return 0 on the left.
float FrameStats::GraphFrame(std::size_t i) const {
  const std::size_t shown = std::min(_count, GRAPH_FRAMES);
  const std::size_t missing = GRAPH_FRAMES - shown;
  if (i < missing || i >= GRAPH_FRAMES) return 0.0f;
  return At(GRAPH_FRAMES - 1 - i);
}

}  // namespace engine
