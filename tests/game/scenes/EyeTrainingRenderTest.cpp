// The eye-training screen through the GL renderer in an offscreen context: the ball
// is drawn where the system put it, in the colour chosen in the dropdown, over the
// dark backdrop, at a 16:9 window and at a wide phone's aspect.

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
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "game/eyetraining/EyeTrainingSystem.h"
#include "game/scenes/EyeTrainingScene.h"
#include "game/scenes/Scenes.h"
#include "game/ui/UiStyle.h"
#include "support/SessionFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using aimwell::EyeTrainingSystem;
using engine::Color;
using engine::Vec2;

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

struct Size {
  int width;
  int height;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class EyeTrainingRenderTest : public ::testing::TestWithParam<Size> {
 protected:
  // The context first, so the renderer (an engine service) goes before it.
  EyeTrainingRenderTest() : size(GetParam()) {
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
  ~EyeTrainingRenderTest() override {
    engine::PlayerPrefs::Close();
    host.reset();
    engine.reset();
    gl.reset();
  }

  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    /// y counted from the bottom row, as screen points are.
    Color At(Vec2 point) const {
      const int x = static_cast<int>(point.x), y = height - 1 - static_cast<int>(point.y);
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4u;
      return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1.0f};
    }
  };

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

float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

TEST_P(EyeTrainingRenderTest, TheBallShowsInEveryColourOverTheBackdrop) {
  if (!renderer) GTEST_SKIP() << "no GL context on this machine";
  aimwell::RegisterScenes();
  engine->LoadSceneNow(aimwell::INIT_SCENE);
  host->Step();
  engine::SceneManager::LoadScene(aimwell::EYE_TRAINING_SCENE);
  host->Step(2);
  const aimwell::EyeTrainingSceneRefs scene = aimwell::FindEyeTrainingSceneRefs();
  ASSERT_TRUE(scene.system);
  scene.system->OnSpeedChanged(0);  // slow, so the ball stays well inside the sampled spot

  for (int index : {1, 2, 3, 4, 0}) {
    scene.colorDropdown->SetValue(index);
    const Picture p = Render();
    ASSERT_EQ(p.width, size.width);
    Vec2 corners[4];
    scene.ball->GetScreenCorners(corners);
    const Vec2 ball = (corners[0] + corners[2]) * 0.5f;
    const Color expected = EyeTrainingSystem::ColorForIndex(index);
    EXPECT_LT(Distance(p.At(ball), expected), 0.02f) << EyeTrainingSystem::COLOR_OPTIONS[index];
    // Mirrored through the centre the backdrop shows.
    const Vec2 centre{size.width * 0.5f, size.height * 0.5f};
    EXPECT_LT(Distance(p.At(centre * 2.0f - ball), aimwell::style::BACKDROP), 0.02f);
    KeepOnFailure(p, "_eyetraining" + std::to_string(size.width) + "_" + EyeTrainingSystem::COLOR_OPTIONS[index]);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, EyeTrainingRenderTest, ::testing::Values(Size{1280, 720}, Size{1200, 540}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
