// The performance overlay: its lines from known frame times, and frames with the
// overlay shown allocate nothing. Every heap allocation of this program is counted
// (bench/AllocCounter.h replaces the allocator), so it holds no test that renders
// through the GL driver: the driver's own memory would not match it.

#include <gtest/gtest.h>

#include <string>

#include "bench/AllocCounter.h"
#include "engine/render/Draw2D.h"
#include "game/ui/PerfOverlay.h"
#include "support/EngineFixture.h"

namespace {

using aimwell::PerfOverlay;

class PerfOverlayTest : public testsupport::EngineTest {};

TEST_F(PerfOverlayTest, LinesShowTheFiguresOfTheLastSeconds) {
  PerfOverlay overlay("vsync off, cap 144 fps");
  for (int i = 0; i < 99; ++i) overlay.Record(0.01f, 0.004f);
  overlay.Record(0.05f, 0.006f);                               // the hitch is the 1% low
  for (int i = 0; i < 30; ++i) overlay.Record(0.01f, 0.004f);  // refreshes at least once more
  EXPECT_EQ(std::string(overlay.Line(0)), "100 fps   10.00 ms");
  EXPECT_EQ(std::string(overlay.Line(1)), "avg 97 fps   1% low 20 fps");
  EXPECT_EQ(std::string(overlay.Line(2)), "input to swap 4.00 ms");
  EXPECT_EQ(std::string(overlay.Line(3)), "vsync off, cap 144 fps");
}

TEST_F(PerfOverlayTest, DrawsOverScreensMadeAfterIt) {
  PerfOverlay overlay("vsync on");
  overlay.SetShown(true);
  overlay.Record(0.01f, 0.002f);
  const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
  const engine::HandlerId later = engine::Overlay2D::Get().AddProvider([&](engine::DrawList2D& out, int, int) {
    out.AddRect({0.0f, 0.0f}, {1280.0f, 720.0f}, red);
  });
  const engine::DrawList2D& list = engine::Overlay2D::Get().Build(1280, 720);
  ASSERT_GT(list.size(), 1u);
  EXPECT_EQ(list.quads().front().color, red) << "the screen first";
  EXPECT_NE(list.quads().back().color, red) << "the overlay last";
  engine::Overlay2D::Get().RemoveProvider(later);
  overlay.SetShown(false);
  EXPECT_EQ(engine::Overlay2D::Get().Build(1280, 720).size(), 0u) << "hidden: nothing drawn";
}

TEST_F(PerfOverlayTest, FramesWithTheOverlayShownAllocateNothing) {
  PerfOverlay overlay("vsync on");
  overlay.SetShown(true);
  auto frame = [&](int i) {
    overlay.Record(i % 50 == 0 ? 0.03f : 0.0069f, 0.002f);
    engine::Overlay2D::Get().Build(1280, 720);
  };
  for (int i = 0; i < 300; ++i) frame(i);  // the draw list reaches its size
  const long long before = benchsupport::Allocations();
  for (int i = 0; i < 600; ++i) frame(i);  // refreshes the text about 17 times
  EXPECT_EQ(benchsupport::Allocations() - before, 0);
  EXPECT_GT(engine::Overlay2D::Get().list().size(), engine::FrameStats::GRAPH_FRAMES);
}

}  // namespace
