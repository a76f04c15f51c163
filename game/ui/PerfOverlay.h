#pragma once
// PerfOverlay: the performance overlay (F2, or --perf-overlay), drawn over every
// screen at the bottom-left corner: frames per second and the last frame's time, the
// average and the 1% low over the last five seconds, the time from the input poll to
// the buffer swap, how frames are paced (vsync, cap), and a graph of the last 240
// frame times (0 to 33 ms, a line at 16.7 ms). It is fed by the window's loop after
// every swap. The text is rebuilt four times a second into fixed buffers: a frame
// never allocates.

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/FrameStats.h"
#include "engine/math/Math.h"

namespace engine {
class DrawList2D;
class Font;
}  // namespace engine

namespace aimwell {

class PerfOverlay {
 public:
  static constexpr int LINE_COUNT = 4;
  static constexpr float REFRESH_SECONDS = 0.25f;
  static constexpr float GRAPH_TOP_SECONDS = 1.0f / 30.0f;

  /// Adds the overlay to the engine's 2D layer, hidden; `presentMode` is shown as given.
  explicit PerfOverlay(std::string presentMode);
  ~PerfOverlay();
  PerfOverlay(const PerfOverlay&) = delete;
  PerfOverlay& operator=(const PerfOverlay&) = delete;

  void SetShown(bool shown) { _shown = shown; }
  void Toggle() { _shown = !_shown; }
  bool shown() const { return _shown; }

  /// One finished frame, seconds. Also kept while hidden, so the overlay opens on figures.
  void Record(float frameSeconds, float inputToSwapSeconds);
  const engine::FrameStats& stats() const { return _stats; }
  /// The text of line `i` as last refreshed.
  std::string_view Line(int i) const;

 private:
  void Refresh();
  void Draw(engine::DrawList2D& out, int width, int height) const;

  engine::FrameStats _stats;
  std::string _presentMode;
  std::shared_ptr<engine::Font> _font;
  std::array<std::array<char, 64>, LINE_COUNT> _lines{};
  std::array<std::size_t, LINE_COUNT> _lengths{};
  float _sinceRefresh = REFRESH_SECONDS;
  bool _shown = false;
  engine::HandlerId _provider = 0;
};

}  // namespace aimwell
