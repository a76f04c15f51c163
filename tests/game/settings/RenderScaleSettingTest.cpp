// The stored render scale: read within 50..100 percent, handed to the renderer, kept
// across a reopen of the store.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Render.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/settings/RenderScaleSetting.h"
#include "support/SessionFixture.h"

namespace {

class RecordingRenderer : public engine::Renderer {
 public:
  void SetRenderScale(float scale) override { asked = scale; }
  float asked = -1.0f;
};

class RenderScaleSettingTest : public testsupport::SessionTest {
 protected:
  RecordingRenderer& InstallRenderer() {
    return static_cast<RecordingRenderer&>(
        engine.InstallService<engine::Renderer>(std::make_unique<RecordingRenderer>()));
  }
};

TEST_F(RenderScaleSettingTest, DefaultIsFullResolution) {
  EXPECT_EQ(aimwell::StoredRenderScalePercent(), 100);
  RecordingRenderer& r = InstallRenderer();
  aimwell::ApplyStoredRenderScale();
  EXPECT_FLOAT_EQ(r.asked, 1.0f);
}

TEST_F(RenderScaleSettingTest, StoredValuesAreClampedAndApplied) {
  RecordingRenderer& r = InstallRenderer();
  const struct { int set, kept; } cases[] = {{75, 75}, {50, 50}, {49, 50}, {0, 50}, {-20, 50}, {101, 100}, {400, 100}};
  for (const auto& c : cases) {
    aimwell::SetRenderScalePercent(c.set);
    EXPECT_EQ(aimwell::StoredRenderScalePercent(), c.kept) << c.set;
    EXPECT_FLOAT_EQ(r.asked, static_cast<float>(c.kept) / 100.0f) << c.set;
  }
  // A value written out of range by something else is read as the nearest allowed one.
  engine::PlayerPrefs::SetInt(aimwell::RENDER_SCALE_KEY, 10);
  EXPECT_EQ(aimwell::StoredRenderScalePercent(), 50);
}

TEST_F(RenderScaleSettingTest, KeptAcrossAReopenOfTheStore) {
  aimwell::SetRenderScalePercent(60);
  engine::PlayerPrefs::Close();  // writes the changed keys
  engine::PlayerPrefs::Open(dataDir.path());
  EXPECT_EQ(aimwell::StoredRenderScalePercent(), 60);
}

}  // namespace
