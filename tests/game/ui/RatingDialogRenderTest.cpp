// The rating dialog through the GL renderer in an offscreen context over the main
// menu, at a 16:9 window and at a wide phone's aspect: the window is drawn in the
// panel colour over the scrim, the chosen stars in the highlight colour. With
// AIMWELL_SCREENSHOT_DIR set the pictures are written there to be looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/ui/RatingDialog.h"
#include "game/ui/UiStyle.h"
#include "support/ScreenRenderFixture.h"

namespace {

using engine::Color;
using testsupport::Distance;
using testsupport::WindowSize;

class RatingDialogRenderTest : public testsupport::ScreenRenderTest {
 protected:
  // Mean colour of a patch around (x, y), fractions of the picture from the top left.
  Color Mean(float fx, float fy, int half = 3) const {
    const int cx = static_cast<int>(fx * static_cast<float>(picture.width)),
              cy = static_cast<int>(fy * static_cast<float>(picture.height));
    return picture.Mean(cx - half, cy - half, cx + half + 1, cy + half + 1);
  }

  testsupport::Picture picture;
};

TEST_P(RatingDialogRenderTest, TheDialogIsDrawnOverTheMenu) {
  LoadInitScene(3);
  auto* dialog = engine::FindObjectOfType<aimwell::RatingDialog>(true);
  ASSERT_NE(dialog, nullptr);
  (void)dialog->Show();
  dialog->ChooseStars(4);
  dialog->commentField->SetTextWithoutNotify("Smooth tracking, more modes please. WWW MMM");
  EXPECT_EQ(dialog->starTexts[3]->color, aimwell::style::WARNING);
  EXPECT_EQ(dialog->starTexts[4]->color, aimwell::style::TEXT_DIM);
  host->Step(2);
  picture = ReadPicture();
  const int width = picture.width, height = picture.height;
  ASSERT_EQ(width, size.width);
  if (const std::string shot = ScreenshotPath("rating-dialog"); !shot.empty())
    (void)engine::WritePng(shot, picture.rgba, width, height);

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

INSTANTIATE_TEST_SUITE_P(Sizes, RatingDialogRenderTest,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1200, 540}));

}  // namespace
