// The results screen through the GL renderer in an offscreen context, after a played
// session: the panel's window must cover the view where the HUD showed the arena, at
// a 16:9 window and at a wide phone's aspect.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/OffscreenGl.h"
#include "engine/render/Render.h"
#include "engine/render/Screenshot.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "game/targets/SpawnManager.h"
#include "support/SessionFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using aimwell::Gamedatamanager;
using engine::Color;

// Mesa keeps a few small allocations past the context's end that the leak checker
// cannot be told to ignore by name. Allocations made while this lives are not
// reported; every other test of this program keeps the full leak check.
class IgnoreLeaksHere {
 public:
#if defined(__SANITIZE_ADDRESS__)
  IgnoreLeaksHere() { __lsan_disable(); }
  ~IgnoreLeaksHere() { __lsan_enable(); }
#endif
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;

  /// Mean colour of [x0, x1) x [y0, y1), y counted from the top row.
  Color Mean(int x0, int y0, int x1, int y1) const {
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n)
        for (int c = 0; c < 3; ++c)
          sum[c] +=
              rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u +
                   static_cast<std::size_t>(c)];
    if (n == 0) return {};
    return {static_cast<float>(sum[0] / n / 255.0), static_cast<float>(sum[1] / n / 255.0),
            static_cast<float>(sum[2] / n / 255.0), 1.0f};
  }
};

float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

struct Size {
  int width;
  int height;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class ResultsRenderTest : public ::testing::TestWithParam<Size> {
 protected:
  // The context first, so the renderer (an engine service) goes before it.
  ResultsRenderTest() : size(GetParam()) {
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
  ~ResultsRenderTest() override {
    engine::PlayerPrefs::Close();
    host.reset();
    engine.reset();
    gl.reset();
  }

  Picture Render() {
    host->Step();
    Picture p;
    renderer->ReadPixels(p.rgba, p.width, p.height);
    return p;
  }

  void KeepOnFailure(const Picture& p, const std::string& name) const {
    if (!HasFailure()) return;
    (void)engine::WritePng(name + ".actual.png", p.rgba, p.width, p.height);
  }

  IgnoreLeaksHere ignoreDriverLeaks;  // first: covers the context's whole life
  Size size;
  testsupport::TempDir dataDir;
  std::unique_ptr<engine::OffscreenGl> gl;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::HeadlessHost> host;
  engine::Renderer* renderer = nullptr;
};

TEST_P(ResultsRenderTest, ThePanelCoversTheViewAfterASession) {
  if (!renderer) GTEST_SKIP() << "no GL context on this machine";
  aimwell::RegisterScenes();
  engine->LoadSceneNow(aimwell::INIT_SCENE);
  host->Step();
  Gamedatamanager* gm = Gamedatamanager::Instance.get();
  ASSERT_NE(gm, nullptr);
  gm->defaultGameDuration = 0.3f;
  gm->LoadGameMode(static_cast<std::int32_t>(Gamedatamanager::TrainingMode::Flicking));
  host->Step(2);
  aimwell::FindGameSceneRefs().spawnManager->StartSession();
  gm->AddScore(500);
  gm->RegisterShot();
  gm->RegisterHit();
  const Picture hud = Render();

  ASSERT_TRUE(host->StepUntil([&] { return gm->CurrentState() == Gamedatamanager::GameState::GameOver; }, 60));
  const Picture results = Render();
  ASSERT_EQ(results.width, size.width);

  // A strip of the results window left of the graph: 1240 x 920 layout units centred
  // on a canvas 1080 units high, the graph frame 110 units in from its sides.
  const float unit = static_cast<float>(size.height) / 1080.0f;
  const int cx = size.width / 2, cy = size.height / 2;
  const int x0 = cx - static_cast<int>(600.0f * unit), x1 = cx - static_cast<int>(530.0f * unit);
  const int y0 = cy - static_cast<int>(60.0f * unit), y1 = cy + static_cast<int>(60.0f * unit);
  const Color window = results.Mean(x0, y0, x1, y1);
  const Color before = hud.Mean(x0, y0, x1, y1);
  const Color expected = aimwell::gamehud::RESULTS_WINDOW_COLOR;
  EXPECT_LT(Distance(window, expected), 0.1f) << window.r << " " << window.g << " " << window.b;
  EXPECT_GT(Distance(window, before), 0.5f) << before.r << " " << before.g << " " << before.b;

  // Outside the window the view is dimmed, not covered.
  const Color edge = results.Mean(2, cy - 5, 8, cy + 5);
  const Color edgeBefore = hud.Mean(2, cy - 5, 8, cy + 5);
  EXPECT_LT(edge.r + edge.g + edge.b, edgeBefore.r + edgeBefore.g + edgeBefore.b);
  EXPECT_GT(edge.r + edge.g + edge.b, 0.05f);
  KeepOnFailure(results, "_results" + std::to_string(size.width));
}

INSTANTIATE_TEST_SUITE_P(Windows, ResultsRenderTest, ::testing::Values(Size{640, 360}, Size{1200, 540}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
