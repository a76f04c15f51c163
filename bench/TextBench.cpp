// Laying out a line of text with the default font: at 12 px (a strike, an atlas of its
// own size) and at 48 px (the large atlas scaled), with heap allocations per layout
// (the goal is none once the size has its atlas); and the one-off cost of a new
// strike (a font opened and its first 12 px line laid out, against opening alone).

#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "engine/platform/Application.h"
#include "engine/platform/AssetDir.h"
#include "engine/render/Draw2D.h"

namespace {
using namespace engine;

const char* const LINE = "Pistol Flicking 1234.5 ms";

void BM_LayoutLine(benchmark::State& state) {
  const auto font = Font::Default();
  const float size = static_cast<float>(state.range(0));
  DrawList2D list;
  font->Layout(LINE, size, Vec2(0), Vec2(800, 100), TextAnchor::MiddleLeft, Color::White(), 0.0f, Vec2(0), list);
  const long long before = benchsupport::Allocations();
  for (auto _ : state) {
    list.Clear();
    font->Layout(LINE, size, Vec2(0), Vec2(800, 100), TextAnchor::MiddleLeft, Color::White(), 0.0f, Vec2(0), list);
    benchmark::DoNotOptimize(list.size());
  }
  state.counters["allocs/layout"] = benchmark::Counter(static_cast<double>(benchsupport::Allocations() - before) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LayoutLine)->Arg(12)->Arg(48)->Unit(benchmark::kMicrosecond);

std::string FontPath() {
  const std::string dir = Application::assetDir();
  return (dir.empty() ? std::string(".") : dir) + "/fonts/DejaVuSans.ttf";
}

// Opening a font (FreeType, the large atlas with ASCII); with a first strike when the
// argument is 1.
void BM_OpenFont(benchmark::State& state) {
  const std::string path = FontPath();
  for (auto _ : state) {
    auto font = Font::Load(path);
    if (!font) {
      state.SkipWithError("no font");
      return;
    }
    if (state.range(0)) {
      DrawList2D list;
      font.value()->Layout(LINE, 12.0f, Vec2(0), Vec2(800, 100), TextAnchor::MiddleLeft, Color::White(), 0.0f, Vec2(0),
                           list);
      benchmark::DoNotOptimize(list.size());
    }
  }
}
BENCHMARK(BM_OpenFont)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Application::SetAssetDir(engine::LocateAssetDir());  // the font, as the game finds it
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
