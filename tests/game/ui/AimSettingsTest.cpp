// The settings panel's aim & view page in the Game scene: sensitivities typed in
// cm/360 or as a game's sensitivity number set the master and aiming sliders, the
// mouse then turns a full circle for the typed distance, values beyond a slider's
// range take its end and say so, the horizontal field of view holds on any window,
// the render scale applies while the panel is open, and everything survives a restart.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/AimUnits.h"
#include "game/player/CharacterLook.h"
#include "game/player/HorizontalFieldOfView.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSettingsPanel.h"
#include "game/settings/RenderScaleSetting.h"
#include "game/ui/AimSettings.h"
#include "game/ui/Settings.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::AimSettings;
using aimwell::Gamedatamanager;
using engine::InputSystem;
using engine::PlayerPrefs;
using engine::Vec2;
using Mode = Gamedatamanager::TrainingMode;

using testsupport::Centre;

class AimSettingsTest : public testsupport::SessionTest {
 protected:
  void LoadGame() {
    gm = LoadInit();
    ASSERT_NE(gm, nullptr);
    gm->LoadGameMode(static_cast<std::int32_t>(Mode::Flicking));
    host.Step(2);
    scene = aimwell::FindGameSceneRefs();
    panel = aimwell::FindGameSettingsRefs();
    ASSERT_TRUE(panel.aim.aimSettings);
    aim = panel.aim.aimSettings.get();
  }

  /// Opens the panel on the aim & view page.
  void OpenAimPage() {
    panel.settings->ToggleSettings();
    host.Step();
    Click(Centre(panel.aimTab));
  }

  /// Clicks the field, types `text` and presses Enter, as a player would.
  void Type(const engine::Ref<engine::InputField>& field, const std::string& text) {
    Click(Centre(field));
    ASSERT_TRUE(field->isFocused());
    InputSystem::Get().TypeText(text);
    InputSystem::Get().TypeEnter();
    host.Step();
  }

  Gamedatamanager* gm = nullptr;
  aimwell::GameSceneRefs scene;
  aimwell::GameSettingsRefs panel;
  AimSettings* aim = nullptr;
};

TEST_F(AimSettingsTest, AGameProfileAndItsSensitivitySetTheMasterSlider) {
  LoadGame();
  OpenAimPage();
  EXPECT_EQ(panel.aim.dpiField->text(), "800");
  panel.aim.unitDropdown->SetValue(1);  // "Yaw 0.022° per count"
  Type(panel.aim.lookField, "2");

  EXPECT_NEAR(scene.look->BaseMouseSensitivity(), 0.044f, 1e-6f);
  EXPECT_NEAR(panel.sensitivitySlider->value(), (0.044f - 0.01f) / 0.49f, 1e-6f);
  EXPECT_NEAR(PlayerPrefs::GetFloat(aimwell::Settings::MASTER_SENSITIVITY_KEY), (0.044f - 0.01f) / 0.49f, 1e-6f);
  EXPECT_EQ(panel.aim.lookReadout->text, "0.0440\xC2\xB0/count  25.98 cm/360");
  EXPECT_EQ(panel.aim.lookField->text(), "2.000");
  EXPECT_EQ(panel.aim.notice->text, AimSettings::HINT);
  // Touch and stick follow the slider as its mapping says.
  const float t = panel.sensitivitySlider->value();
  EXPECT_NEAR(scene.look->BaseTouchSensitivity(), 0.01f + 0.99f * t, 1e-5f);
  EXPECT_NEAR(scene.look->BaseStickSensitivity(), 50.0f + 250.0f * t, 1e-3f);
}

TEST_F(AimSettingsTest, TheMouseTurnsAFullCircleForTheTypedCm360) {
  LoadGame();
  OpenAimPage();
  Type(panel.aim.lookField, "30");
  EXPECT_EQ(panel.aim.notice->text, AimSettings::HINT);
  panel.settings->ToggleSettings();  // closed: the look turns again
  host.Step();

  // 30 cm at 800 counts per inch, as ten movements of the "Look" action.
  const double counts = 30.0 / 2.54 * 800.0;
  const float before = scene.look->Yaw();
  InputSystem::Get().SetValue("Look", {static_cast<float>(counts / 10.0), 0.0f}, engine::ValueSource::Pointer);
  host.Step(10);
  InputSystem::Get().SetValue("Look", {0.0f, 0.0f}, engine::ValueSource::Pointer);
  host.Step();
  EXPECT_NEAR(scene.look->Yaw() - before, 360.0f, 0.01f);
}

TEST_F(AimSettingsTest, AValueBeyondASliderTakesItsEndAndThePanelSaysSo) {
  LoadGame();
  OpenAimPage();
  Type(panel.aim.lookField, "1");  // faster than the fast end (2.29 cm/360)
  EXPECT_FLOAT_EQ(panel.sensitivitySlider->value(), 1.0f);
  EXPECT_FLOAT_EQ(scene.look->BaseMouseSensitivity(), 0.5f);
  EXPECT_EQ(panel.aim.notice->text, "Look: beyond the slider, set to its end (2.29 cm/360)");

  // Aiming reaches as far as looking: 60 cm/360 (0.019 degrees per count) is within
  // it, and only beyond the look's slow end (114.30 cm/360) is the end taken.
  Type(panel.aim.aimingField, "60");
  EXPECT_NEAR(scene.look->adsMouseSensitivity, 0.01905f, 1e-5f);
  EXPECT_EQ(panel.aim.notice->text, AimSettings::HINT);
  Type(panel.aim.aimingField, "200");
  EXPECT_FLOAT_EQ(panel.adsSensSlider->value(), 0.0f);
  EXPECT_NEAR(scene.look->adsMouseSensitivity, 0.01f, 1e-6f);
  EXPECT_EQ(panel.aim.notice->text, "Aiming: beyond the slider, set to its end (114.30 cm/360)");

  // Within range again: the notice clears; a bad entry changes nothing.
  Type(panel.aim.aimingField, "10");
  EXPECT_EQ(panel.aim.notice->text, AimSettings::HINT);
  const float ads = scene.look->adsMouseSensitivity;
  Type(panel.aim.aimingField, ".");
  EXPECT_EQ(panel.aim.notice->text, "Aiming: type a number above 0");
  EXPECT_FLOAT_EQ(scene.look->adsMouseSensitivity, ads);
}

TEST_F(AimSettingsTest, TheSettingsSurviveARestart) {
  LoadGame();
  OpenAimPage();
  Type(panel.aim.dpiField, "1600");
  panel.aim.unitDropdown->SetValue(1);
  Type(panel.aim.lookField, "1");  // 0.022 at 1600 DPI
  Type(panel.aim.fovField, "103");
  panel.aim.volumeSlider->SetValue(0.25f);
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dataDir.path()).ok());

  gm->LoadGameMode(static_cast<std::int32_t>(Mode::Tracking));
  host.Step(2);
  scene = aimwell::FindGameSceneRefs();
  panel = aimwell::FindGameSettingsRefs();
  EXPECT_FLOAT_EQ(panel.aim.aimSettings->dpi(), 1600.0f);
  EXPECT_NEAR(scene.look->BaseMouseSensitivity(), 0.022f, 1e-6f);
  EXPECT_FLOAT_EQ(panel.aim.fieldOfView->horizontalFov, 103.0f);
  EXPECT_FLOAT_EQ(engine::AudioSystem::Get().masterVolume(), 0.25f);
  OpenAimPage();
  EXPECT_EQ(panel.aim.dpiField->text(), "1600");
  EXPECT_EQ(panel.aim.lookField->text(), "1.000");
  EXPECT_EQ(panel.aim.lookReadout->text, "0.0220\xC2\xB0/count  25.98 cm/360");
  EXPECT_EQ(panel.aim.fovField->text(), "103.0");
}

TEST_F(AimSettingsTest, TheHorizontalFieldOfViewHoldsOnEveryWindow) {
  InputSystem::Get().SetScreenSize(1920, 1080);
  LoadGame();
  aimwell::CharacterLook& look = *scene.look;
  EXPECT_NEAR(look.normalFov, 60.0f, 0.001f);  // the default is 60 vertical at 16:9
  EXPECT_NEAR(look.adsFov, 40.0f, 0.001f);

  OpenAimPage();
  Type(panel.aim.fovField, "103");
  EXPECT_EQ(panel.aim.fovReadout->text, "70.5\xC2\xB0 vertical");
  struct Window {
    int width, height;
  };
  for (Window w : {Window{1920, 1080}, Window{1024, 768}, Window{2560, 1080}, Window{1200, 540}}) {
    InputSystem::Get().SetScreenSize(w.width, w.height);
    host.Step();
    const float aspect = static_cast<float>(w.width) / static_cast<float>(w.height);
    EXPECT_NEAR(aimwell::aimunits::HorizontalFov(look.normalFov, aspect), 103.0f, 0.001f) << w.width;
    EXPECT_NEAR(look.adsFov / look.normalFov, 40.0f / 60.0f, 1e-5f) << w.width;
    // The camera shows the new width at once (not aiming: the normal field of view).
    EXPECT_NEAR(scene.camera->fieldOfView, look.normalFov, 0.01f) << w.width;
  }
}

TEST_F(AimSettingsTest, VolumeZeroStartsNoSound) {
  LoadGame();
  panel.aim.volumeSlider->SetValue(0.0f);
  EXPECT_EQ(panel.aim.volumeValueText->text, "0%");
  EXPECT_FLOAT_EQ(engine::AudioSystem::Get().masterVolume(), 0.0f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(AimSettings::MASTER_VOLUME_KEY, 1.0f), 0.0f);
}

class RecordingRenderer : public engine::Renderer {
 public:
  void SetRenderScale(float scale) override { asked = scale; }
  float asked = -1.0f;
};

TEST_F(AimSettingsTest, TheRenderScaleAppliesAtOnceAndIsShownAgain) {
  auto& renderer =
      static_cast<RecordingRenderer&>(engine.InstallService<engine::Renderer>(std::make_unique<RecordingRenderer>()));
  LoadGame();
  OpenAimPage();
  ASSERT_TRUE(panel.aim.renderScaleSlider);
  EXPECT_FLOAT_EQ(panel.aim.renderScaleSlider->value(), 100.0f);
  EXPECT_EQ(panel.aim.renderScaleValueText->text, "100%");
  struct Case {
    float dragged;
    int kept;
    const char* shown;
  };
  for (Case c : {Case{75.4f, 75, "75%"}, Case{20.0f, 50, "50%"}, Case{140.0f, 100, "100%"}, Case{60.0f, 60, "60%"}}) {
    panel.aim.renderScaleSlider->SetValue(c.dragged);
    host.Step();
    EXPECT_EQ(aimwell::StoredRenderScalePercent(), c.kept) << c.dragged;
    EXPECT_EQ(panel.aim.renderScaleValueText->text, c.shown) << c.dragged;
    EXPECT_FLOAT_EQ(renderer.asked, static_cast<float>(c.kept) / 100.0f) << c.dragged;
  }

  // Closed and opened again, the page shows the stored value, also after a restart.
  panel.settings->ToggleSettings();
  host.Step();
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dataDir.path()).ok());
  gm->LoadGameMode(static_cast<std::int32_t>(Mode::Tracking));
  host.Step(2);
  panel = aimwell::FindGameSettingsRefs();
  OpenAimPage();
  EXPECT_FLOAT_EQ(panel.aim.renderScaleSlider->value(), 60.0f);
  EXPECT_EQ(panel.aim.renderScaleValueText->text, "60%");
}

}  // namespace
