// The desktop's first start asks once for the look speed, over the menu: what is
// typed becomes the stored slider positions through the same mapping as the settings,
// so the game turns by exactly that speed; Skip (or Escape) keeps the defaults; a
// stored sensitivity means no question.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/player/ActionBindings.h"
#include "game/player/AimUnits.h"
#include "game/player/CharacterLook.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/ui/AimSettings.h"
#include "game/ui/FirstLookSetup.h"
#include "game/ui/Settings.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::FirstLookSetup;
using aimwell::Settings;
using engine::PlayerPrefs;

// Runs the first-start question from menu to game scene: OpenMenu loads the menu and hands back
// the dialog's refs, a test answers or skips, and GameLook loads a game scene to read the speed
// that results. The question depends on a static flag and on the stored preferences, so both carry
// over from one menu load to the next within a test.
class FirstLookSetupTest : public testsupport::SessionTest {
 protected:
  // Set in the constructor, which gtest runs before SetUp, so the flag is on before a scene loads.
  // The destructor clears it because a static would otherwise leak into later tests.
  FirstLookSetupTest() { FirstLookSetup::askOnFirstStart = true; }
  ~FirstLookSetupTest() override { FirstLookSetup::askOnFirstStart = false; }

  aimwell::FirstLookDialogRefs OpenMenu() {
    // A second call in the same test finds the manager alive and only reloads the menu.
    if (!aimwell::Gamedatamanager::Instance) LoadInit();
    engine::SceneManager::LoadScene(aimwell::MENU_SCENE);
    host.Step(2);
    return aimwell::FindMainMenuRefs().firstLook;
  }

  /// The look's degrees per count in a freshly loaded game scene.
  float GameLook() {
    aimwell::Gamedatamanager::Instance->LoadGameMode(0);
    host.Step(2);
    return aimwell::FindGameSceneRefs().look->BaseMouseSensitivity();
  }
};

TEST_F(FirstLookSetupTest, WhatIsTypedBecomesTheGamesLookSpeed) {
  struct Case {
    const char* dpi;
    int unit;  // 0 cm/360, 1 the 0.022 yaw
    const char* value;
    float degreesPerCount;
  };
  // At 800 DPI, 35 cm is 35 / 2.54 * 800 = 11023.6 counts, and 360 / 11023.6 = 0.0326571 degrees
  // each. With the yaw unit DPI drops out: 1.5 * 0.022 = 0.033.
  for (const Case c :
       {Case{"800", 0, "35", 0.0326571f}, Case{"1600", 0, "30", 0.01905f}, Case{"1600", 1, "1.5", 0.033f}}) {
    SCOPED_TRACE(std::string(c.dpi) + " " + c.value);
    // Without this, the sensitivity saved by the previous case would suppress the dialog.
    PlayerPrefs::DeleteAll();
    aimwell::FirstLookDialogRefs dialog = OpenMenu();
    ASSERT_TRUE(dialog.dialog);
    ASSERT_TRUE(dialog.dialog->activeInHierarchy());
    dialog.dpiField->SetTextWithoutNotify(c.dpi);
    dialog.unitDropdown->SetValue(c.unit);
    dialog.valueField->SetTextWithoutNotify(c.value);
    dialog.saveButton->onClick.Raise();
    EXPECT_FALSE(dialog.dialog->activeInHierarchy());
    EXPECT_NEAR(GameLook(), c.degreesPerCount, 2e-5f);
    // Relies on GameLook having just loaded the game scene; aiming gets the same speed as looking.
    EXPECT_NEAR(aimwell::FindGameSceneRefs().look->adsMouseSensitivity, c.degreesPerCount, 2e-5f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(aimwell::AimSettings::MOUSE_DPI_KEY), std::stof(c.dpi));
    EXPECT_FALSE(OpenMenu().dialog) << "asked once";
  }
}

TEST_F(FirstLookSetupTest, TheSuggestionIsReadyAndABadEntryStoresNothing) {
  aimwell::FirstLookDialogRefs dialog = OpenMenu();
  ASSERT_TRUE(dialog.dialog);
  EXPECT_EQ(dialog.dpiField->text(), "800");
  EXPECT_EQ(dialog.valueField->text(), "35");
  EXPECT_EQ(dialog.notice->text, FirstLookSetup::HINT);

  dialog.dpiField->SetTextWithoutNotify("0");
  EXPECT_FALSE(dialog.setup->Save());
  EXPECT_EQ(dialog.notice->text, "Mouse DPI: type a number from 50 to 64000");
  // A valid DPI again, so the next refusal can only come from the empty sensitivity.
  dialog.dpiField->SetTextWithoutNotify("800");
  dialog.valueField->SetTextWithoutNotify("");
  EXPECT_FALSE(dialog.setup->Save());
  EXPECT_EQ(dialog.notice->text, "Sensitivity: type a number above 0");
  EXPECT_TRUE(dialog.dialog->activeInHierarchy());
  EXPECT_FALSE(PlayerPrefs::HasKey(Settings::MASTER_SENSITIVITY_KEY));
}

TEST_F(FirstLookSetupTest, EscapeSkipsAndKeepsTheDefaults) {
  aimwell::FirstLookDialogRefs dialog = OpenMenu();
  ASSERT_TRUE(dialog.dialog);
  engine::InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, true);
  host.Step();
  // Released after a frame so that the press does not stay held when the later scenes load.
  engine::InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, false);
  host.Step();
  EXPECT_FALSE(dialog.dialog->activeInHierarchy());
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Settings::MASTER_SENSITIVITY_KEY), Settings::DEFAULT_MASTER_SENSITIVITY);
  // The middle of the look's slider range: 0.01 + 0.49 * 0.5 = 0.255.
  EXPECT_NEAR(GameLook(), 0.255f, 1e-6f);
  EXPECT_FALSE(OpenMenu().dialog);
}

TEST_F(FirstLookSetupTest, OnlyTheDesktopWindowAsks) {
  // Overrides the constructor's value, and must come before OpenMenu loads the menu.
  FirstLookSetup::askOnFirstStart = false;  // headless runs, tests, the browser's own start
  EXPECT_FALSE(OpenMenu().dialog);
}

}  // namespace
