#pragma once
// Frame pacing by present time. A capped loop wants the pictures shown one period apart,
// not the frames started one period apart: a frame's work varies, so starts on the beat
// put the presents off it. The pacer keeps a grid of present times one period apart,
// starts each frame early by the work it predicts (the longest of the recent frames'
// work and swap, plus a margin) and has the swap held until just before its present, so
// a frame that finished early still shows on the beat. The lead is at most a period. A frame that cannot make its
// present moves the grid to the soonest present it can make, rather than running the
// frames after it back to back to catch up.
// All times are steady-clock nanoseconds.

#include <array>
#include <cstdint>

namespace engine {

class PresentPacer {
 public:
  /// What the loop does for the next frame.
  struct Plan {
    std::int64_t startAt;    // wait until then before reading the events
    std::int64_t swapAt;     // hold the swap until then
    std::int64_t presentAt;  // when the swap should have completed
  };
  /// Frames whose work and swap times the prediction looks back on.
  static constexpr int WINDOW = 32;
  /// Added to the predicted work: the wake-up and the spin's own lateness.
  static constexpr std::int64_t MARGIN_NANOSECONDS = 500'000;

  /// Sets the period (nanoseconds between presents); a new one starts a new grid.
  void SetPeriod(std::int64_t periodNanoseconds);
  std::int64_t period() const { return _period; }
  /// Plans the next frame, `now` being the time it is asked.
  Plan Next(std::int64_t now);
  /// The frame just run: from its start to the call of its swap (`work`) and the swap
  /// call itself (`swap`).
  void Measured(std::int64_t work, std::int64_t swap);
  /// Forgets the grid (after a pause in pacing, a still screen's wait).
  void Restart() { _nextPresent = 0; }
  /// The longest recent work and swap, nanoseconds.
  std::int64_t predictedWork() const;
  std::int64_t predictedSwap() const;

 private:
  std::int64_t _period = 0;
  std::int64_t _nextPresent = 0;  // 0: no grid yet
  std::array<std::int64_t, WINDOW> _work{};
  std::array<std::int64_t, WINDOW> _swap{};
  int _next = 0;
  int _count = 0;
};

}  // namespace engine
