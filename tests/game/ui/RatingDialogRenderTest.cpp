// The rating dialog through the GL renderer in an offscreen context over the main
// menu, at a 16:9 window and at a wide phone's aspect: the window is drawn in the
// panel colour over the scrim, the chosen stars in the highlight colour. With
// AIMWELL_SCREENSHOT_DIR set the pictures are written there to be looked at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/scenes/Scenes.h"
#include "game/ui/RatingDialog.h"
#include "game/ui/UiStyle.h"
#include "support/Process.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using engine::Color;

// Mesa keeps a few allocations past the context's end; see ResultsRenderTest.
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

class RatingDialogRenderTest : public ::testing::TestWithParam<Size> {
 protected:
  RatingDialogRenderTest() : size(GetParam()) {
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
  ~RatingDialogRenderTest() override {
    engine::PlayerPrefs::Close();
    host.reset();
    engine.reset();
    gl.reset();
  }

  // Mean colour of a patch around (x, y), fractions of the picture from the top left.
  Color Mean(float fx, float fy, int half = 3) const {
    const int cx = static_cast<int>(fx * static_cast<float>(width)),
              cy = static_cast<int>(fy * static_cast<float>(height));
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x, ++n)
        for (int c = 0; c < 3; ++c)
          sum[c] +=
              rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u +
                   static_cast<std::size_t>(c)];
    return {static_cast<float>(sum[0] / n / 255.0), static_cast<float>(sum[1] / n / 255.0),
            static_cast<float>(sum[2] / n / 255.0), 1.0f};
  }
  static float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

  IgnoreLeaksHere ignoreDriverLeaks;
  Size size;
  testsupport::TempDir dataDir;
  std::unique_ptr<engine::OffscreenGl> gl;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::HeadlessHost> host;
  engine::Renderer* renderer = nullptr;
  std::vector<unsigned char> rgba;
  int width = 0, height = 0;
};

TEST_P(RatingDialogRenderTest, TheDialogIsDrawnOverTheMenu) {
  if (!renderer) GTEST_SKIP() << "no GL context on this machine";
  aimwell::RegisterScenes();
  engine->LoadSceneNow(aimwell::INIT_SCENE);
  host->Step(3);
  auto* dialog = engine::FindObjectOfType<aimwell::RatingDialog>(true);
  ASSERT_NE(dialog, nullptr);
  (void)dialog->Show();
  dialog->ChooseStars(4);
  dialog->commentField->SetTextWithoutNotify("Smooth tracking, more modes please. WWW MMM");
  EXPECT_EQ(dialog->starTexts[3]->color, aimwell::style::WARNING);
  EXPECT_EQ(dialog->starTexts[4]->color, aimwell::style::TEXT_DIM);
  host->Step(2);
  renderer->ReadPixels(rgba, width, height);
  ASSERT_EQ(width, size.width);
  if (const char* dir = std::getenv("AIMWELL_SCREENSHOT_DIR"))
    (void)engine::WritePng(
        std::string(dir) + "/rating-dialog-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png",
        rgba, width, height);

  // The layout is 1280 x 720 units fitted into the window, centred.
  const float scale = std::min(static_cast<float>(width) / 1280.0f, static_cast<float>(height) / 720.0f);
  auto at = [&](float ux, float uy) {  // layout units from the centre -> fractions
    return std::pair<float, float>{0.5f + ux * scale / static_cast<float>(width),
                                   0.5f + uy * scale / static_cast<float>(height)};
  };
  // Inside the window, left of the stars: the panel colour.
  auto [px, py] = at(-260.0f, -40.0f);
  EXPECT_LT(Distance(Mean(px, py), aimwell::style::PANEL), 0.08f);
  // The buttons' row: Send in the primary colour, right of the centre, near the bottom
  // of the window (340 units high).
  auto [sx, sy] = at(300.0f - 24.0f - 30.0f, 170.0f - 24.0f - 28.0f);
  EXPECT_LT(Distance(Mean(sx, sy, 2), aimwell::style::PRIMARY), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RatingDialogRenderTest, ::testing::Values(Size{1280, 720}, Size{1200, 540}));

}  // namespace
