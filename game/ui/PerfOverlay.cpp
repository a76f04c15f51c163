/*
 * Collects frame timings and draws them as text lines above a bar graph in the engine's top 2D
 * layer. Record feeds the statistics on each call but rebuilds the text only after enough frame
 * time has added up. Draw runs as the provider registered in the constructor and only reads what
 * Record and Refresh left behind, so showing or hiding the overlay does not disturb the figures.
 */
#include "game/ui/PerfOverlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/Draw2D.h"
#include "game/ui/UiStyle.h"

namespace aimwell {

namespace {
// Reference pixels of a 720-high screen, scaled with the screen's height.
constexpr float MARGIN = 16.0f;
constexpr float PADDING = 10.0f;
constexpr float TEXT_SIZE = 15.0f;
constexpr float LINE_HEIGHT = 19.0f;
constexpr float GRAPH_WIDTH = 240.0f;  // one reference pixel per frame
constexpr float GRAPH_HEIGHT = 60.0f;
constexpr float BOX_WIDTH = GRAPH_WIDTH + 2.0f * PADDING;
}  // namespace

PerfOverlay::PerfOverlay(std::string presentMode)
    : _presentMode(std::move(presentMode)), _font(engine::Font::Default()) {
  Refresh();
  _provider =
      engine::Overlay2D::Get().AddTopProvider([this](engine::DrawList2D& out, int w, int h) { Draw(out, w, h); });
}

// The registered callback captures a bare `this`, so it must be gone before the object is.
PerfOverlay::~PerfOverlay() { engine::Overlay2D::Get().RemoveTopProvider(_provider); }

void PerfOverlay::Record(float frameSeconds, float inputToSwapSeconds) {
  _stats.Add(frameSeconds, inputToSwapSeconds);
  // Counts frame time rather than calls: at 10 ms a frame the text changes about every 25 frames,
  // while a single frame of 0.25 s refreshes it at once.
  _sinceRefresh += frameSeconds;
  if (_sinceRefresh >= REFRESH_SECONDS) Refresh();
}

std::string_view PerfOverlay::Line(int i) const {
  const auto k = static_cast<std::size_t>(i);
  return {_lines[k].data(), _lengths[k]};
}

void PerfOverlay::Refresh() {
  _sinceRefresh = 0.0f;
  const float last = _stats.lastFrameSeconds();
  auto put = [this](int i, int n) {
    const auto k = static_cast<std::size_t>(i);
    // snprintf returns the length the whole text would have had, or a negative number on failure.
    // Capping at 63 keeps Line inside the 64-byte buffer when a long present mode is cut short.
    _lengths[k] = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), _lines[k].size() - 1);
  };
  put(0, std::snprintf(_lines[0].data(), _lines[0].size(), "%.0f fps   %.2f ms",
                       last > 0.0f ? 1.0 / static_cast<double>(last) : 0.0, static_cast<double>(last) * 1000.0));
  put(1, std::snprintf(_lines[1].data(), _lines[1].size(), "avg %.0f fps   1%% low %.0f fps",
                       static_cast<double>(_stats.AverageFps()), static_cast<double>(_stats.OnePercentLowFps())));
  put(2, std::snprintf(_lines[2].data(), _lines[2].size(), "input to swap %.2f ms",
                       static_cast<double>(_stats.lastInputToSwapSeconds()) * 1000.0));
  put(3, std::snprintf(_lines[3].data(), _lines[3].size(), "%s", _presentMode.c_str()));
}

void PerfOverlay::Draw(engine::DrawList2D& out, int width, int height) const {
  if (!_shown || !_font || width <= 0 || height <= 0) return;
  const float s = static_cast<float>(height) / 720.0f;
  // In reference pixels: 20 of outer padding, 4 lines of 19, 10 between text and graph, and 60 of
  // graph, 166 in all. At a height of 1080 the scale is 1.5, giving 249.
  const float boxHeight = (2.0f * PADDING + LINE_COUNT * LINE_HEIGHT + PADDING + GRAPH_HEIGHT) * s;
  const engine::Vec2 min{MARGIN * s, MARGIN * s};
  const engine::Vec2 max{min.x + BOX_WIDTH * s, min.y + boxHeight};
  out.AddRect(min, max, style::Hex(0x121722, 0.85f));

  float top = max.y - PADDING * s;
  for (int i = 0; i < LINE_COUNT; ++i) {
    const engine::Vec2 lineMin{min.x + PADDING * s, top - LINE_HEIGHT * s};
    const engine::Vec2 lineMax{max.x - PADDING * s, top};
    _font->Layout(Line(i), TEXT_SIZE * s, lineMin, lineMax, engine::TextAnchor::MiddleLeft,
                  i == 0 ? style::TEXT : style::TEXT_DIM, 0.0f, lineMin, out);
    top -= LINE_HEIGHT * s;
  }

  // The graph: one bar per frame, oldest at the left.
  const engine::Vec2 g0{min.x + PADDING * s, min.y + PADDING * s};
  const float gh = GRAPH_HEIGHT * s;
  const float barWidth = GRAPH_WIDTH * s / static_cast<float>(engine::FrameStats::GRAPH_FRAMES);
  out.AddRect(g0, {g0.x + GRAPH_WIDTH * s, g0.y + gh}, style::Hex(0x1C2331, 0.9f));
  for (std::size_t i = 0; i < engine::FrameStats::GRAPH_FRAMES; ++i) {
    const float t = _stats.GraphFrame(i);
    if (t <= 0.0f) continue;
    // Longer frames are clipped to the graph's top, so a 50 ms frame stands as tall as a 33.3 ms
    // one.
    const float h = std::min(t / GRAPH_TOP_SECONDS, 1.0f) * gh;
    const float x = g0.x + static_cast<float>(i) * barWidth;
    out.AddRect({x, g0.y}, {x + std::max(barWidth, 1.0f), g0.y + h}, t > 1.0f / 60.0f ? style::WARNING : style::DATA);
  }
  // 1/60 s is half of the 1/30 s range, so this line lies at mid-height; bars that pass it take
  // the warning colour.
  const float sixty = g0.y + gh * (1.0f / 60.0f) / GRAPH_TOP_SECONDS;
  out.AddRect({g0.x, sixty}, {g0.x + GRAPH_WIDTH * s, sixty + std::max(1.0f, s)}, style::TEXT_DIM);
}

}  // namespace aimwell
