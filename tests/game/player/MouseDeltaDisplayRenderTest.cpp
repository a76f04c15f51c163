// The game scene's raw mouse debug display through the GL renderer in an offscreen
// context: hidden at first, shown by the debug key as a panel below the HUD's top
// bar, at a 16:9 window and at a wide phone's aspect.
// With AIMWELL_KEEP_RENDERS set the rendered pictures are written to the working
// folder (_debugdisplay<width>.png) to look at; they always are on a failure.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/OffscreenGl.h"
#include "engine/render/Render.h"
#include "engine/render/Screenshot.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "support/SessionFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using aimwell::Gamedatamanager;

// Mesa keeps a few small allocations past the context's end that the leak checker
// cannot be told to ignore by name; allocations made while this lives are not reported.
class IgnoreLeaksHere {
 public:
#if defined(__SANITIZE_ADDRESS__)
  IgnoreLeaksHere() { __lsan_disable(); }
  ~IgnoreLeaksHere() { __lsan_enable(); }
#endif
};

struct Size {
  int width;
  int height;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class MouseDeltaDisplayRenderTest : public ::testing::TestWithParam<Size> {
 protected:
  MouseDeltaDisplayRenderTest() : size(GetParam()) {
    gl = engine::OffscreenGl::Create(size.width, size.height, false);
    engine = std::make_unique<engine::Engine>();
    host = std::make_unique<engine::HeadlessHost>(*engine, 1.0f / 60.0f);
    if (!gl) return;
    auto made = engine::CreateGlRenderer(false);
    if (!made) return;
    made->SetDrawableSize(size.width, size.height);
    renderer = &engine->InstallService<engine::Renderer>(std::move(made));
    engine::InputSystem::Get().SetScreenSize(size.width, size.height);
    engine::PlayerPrefs::Open(dataDir.path());
  }
  ~MouseDeltaDisplayRenderTest() override {
    engine::PlayerPrefs::Close();
    host.reset();
    engine.reset();
    gl.reset();
  }

  std::vector<unsigned char> Render(int& w, int& h) {
    host->Step();
    std::vector<unsigned char> rgba;
    renderer->ReadPixels(rgba, w, h);
    return rgba;
  }

  /// Mean brightness (0..255) of a box given in layout units of the 1080-high canvas
  /// from the top-left corner.
  double Brightness(const std::vector<unsigned char>& rgba, int w, float x0, float y0, float x1, float y1) const {
    const float unit = static_cast<float>(size.height) / 1080.0f;
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * unit); y < static_cast<int>(y1 * unit); ++y)
      for (int x = static_cast<int>(x0 * unit); x < static_cast<int>(x1 * unit); ++x, ++n) {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u;
        sum += (rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3.0;
      }
    return n ? sum / n : 0.0;
  }

  IgnoreLeaksHere ignoreDriverLeaks;  // first: covers the context's whole life
  Size size;
  testsupport::TempDir dataDir;
  std::unique_ptr<engine::OffscreenGl> gl;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::HeadlessHost> host;
  engine::Renderer* renderer = nullptr;
};

TEST_P(MouseDeltaDisplayRenderTest, TheDebugKeyShowsThePanelWithItsText) {
  if (!renderer) GTEST_SKIP() << "no GL context on this machine";
  aimwell::RegisterScenes();
  engine->LoadSceneNow(aimwell::INIT_SCENE);
  host->Step();
  ASSERT_NE(Gamedatamanager::Instance.get(), nullptr);
  Gamedatamanager::Instance->LoadGameMode(static_cast<std::int32_t>(Gamedatamanager::TrainingMode::Flicking));
  host->Step(2);
  int w = 0, h = 0;
  const std::vector<unsigned char> before = Render(w, h);
  engine::InputSystem::Get().SetButton("DebugDisplay", true);
  host->Step();
  engine::InputSystem::Get().SetButton("DebugDisplay", false);
  const std::vector<unsigned char> shown = Render(w, h);
  ASSERT_EQ(w, size.width);

  // The panel (dark, 480 x 236 units at 40, 154 from the top-left) with light text
  // inside its padding; the same box held the brighter arena before.
  const double panelEdge = Brightness(shown, w, 44.0f, 370.0f, 60.0f, 386.0f);
  EXPECT_LT(panelEdge, 60.0);
  EXPECT_GT(Brightness(before, w, 44.0f, 370.0f, 60.0f, 386.0f), panelEdge + 20.0);
  EXPECT_GT(Brightness(shown, w, 64.0f, 178.0f, 480.0f, 366.0f), panelEdge + 5.0);  // text strokes
  if (HasFailure() || std::getenv("AIMWELL_KEEP_RENDERS"))
    (void)engine::WritePng("_debugdisplay" + std::to_string(size.width) + ".png", shown, w, h);
}

INSTANTIATE_TEST_SUITE_P(Windows, MouseDeltaDisplayRenderTest, ::testing::Values(Size{1280, 720}, Size{1200, 540}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
