// The settings panel of the Game scene: the stored preferences applied at the
// scene's start, each control's handler, and opening and closing the panel.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/player/ActionBindings.h"
#include "game/player/CharacterLook.h"
#include "game/player/CharacterMovement.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSettingsPanel.h"
#include "game/scenes/Scenes.h"
#include "game/targets/SpawnManager.h"
#include "game/ui/PanelSlideIn.h"
#include "game/ui/Settings.h"
#include "game/ui/UiStyle.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;
using aimwell::Settings;
using engine::Color;
using engine::CursorLockMode;
using engine::InputSystem;
using engine::PlayerPrefs;
using engine::Vec2;
using Mode = Gamedatamanager::TrainingMode;

// Compares channel by channel, so a failure names the channel, and with the few-ulp tolerance of
// EXPECT_FLOAT_EQ instead of exact equality.
void ExpectColor(Color actual, Color expected) {
  EXPECT_FLOAT_EQ(actual.r, expected.r);
  EXPECT_FLOAT_EQ(actual.g, expected.g);
  EXPECT_FLOAT_EQ(actual.b, expected.b);
  EXPECT_FLOAT_EQ(actual.a, expected.a);
}

using testsupport::Centre;

// Loads the game scene through LoadGame instead of SetUp, so a test can first write to PlayerPrefs
// and see those values picked up when the panel sets itself up. Tests then drive the handlers, the
// controls or the input, and read the effect on the look, the movement, the HUD and the store.
class SettingsTest : public testsupport::SessionTest {
 protected:
  /// The game scene of `mode`, past its first frame (the panel's set-up has run).
  void LoadGame(Mode mode = Mode::Strafing, bool touchscreen = true) {
    gm = LoadInit();
    ASSERT_NE(gm, nullptr);
    // Both device flags have to be set before the scene loads: with them false the panel comes up
    // without its fire side and gyroscope rows, and the references to those controls are empty.
    InputSystem::Get().SetTouchscreenPresent(touchscreen);
    InputSystem::Get().SetGyroscopePresent(touchscreen);  // a phone: the touch and gyroscope rows
    gm->LoadGameMode(static_cast<std::int32_t>(mode));
    host.Step(2);
    scene = aimwell::FindGameSceneRefs();
    hud = aimwell::FindGameHudRefs();
    panel = aimwell::FindGameSettingsRefs();
    ASSERT_TRUE(panel.settings);
    settings = panel.settings.get();
  }

  // Holds the action for one frame and releases it for another, so two calls in a row give two
  // separate presses.
  void Press(const char* action) {
    InputSystem::Get().SetButton(action, true);
    host.Step();
    InputSystem::Get().SetButton(action, false);
    host.Step();
  }

  Gamedatamanager* gm = nullptr;
  aimwell::GameSceneRefs scene;
  aimwell::GameHudRefs hud;
  aimwell::GameSettingsRefs panel;
  // Not owned: it points into the loaded game scene, so after another scene load it must be looked
  // up again.
  Settings* settings = nullptr;
};

TEST_F(SettingsTest, AnEmptyStoreStartsTheSceneWithTheDefaults) {
  LoadGame();
  const aimwell::CharacterLook& look = *scene.look;
  // Position 0.5 on the default ranges, normal and aiming alike.
  EXPECT_FLOAT_EQ(look.BaseMouseSensitivity(), 0.255f);
  // The midpoint is min + 0.5 * (max - min): 0.01 + 0.5 * 0.99 = 0.505 for touch, 50 + 0.5 * 250 =
  // 175 for the stick, and 0.01 + 0.5 * 0.49 = 0.255 for the mouse.
  EXPECT_FLOAT_EQ(look.BaseTouchSensitivity(), 0.505f);
  EXPECT_FLOAT_EQ(look.BaseStickSensitivity(), 175.0f);
  EXPECT_FLOAT_EQ(look.adsMouseSensitivity, 0.255f);
  EXPECT_FLOAT_EQ(look.adsTouchSensitivity, 0.505f);
  EXPECT_FLOAT_EQ(look.adsStickSensitivity, 175.0f);
  // This is the value in force now; the base and ads values are the two it switches between when
  // aiming is toggled.
  EXPECT_FLOAT_EQ(look.mouseSensitivity, 0.255f);
  EXPECT_FLOAT_EQ(hud.movement->moveSpeed, 5.0f);
  ExpectColor(hud.crosshair->color, {0.0f, 1.0f, 0.0f, 1.0f});
  EXPECT_EQ(hud.crosshair->rectTransform()->localScale, Vec2(1.0f, 1.0f));
  EXPECT_TRUE(hud.leftFireButton->gameObject()->activeSelf());
  EXPECT_FALSE(hud.rightFireButton->gameObject()->activeSelf());
  EXPECT_FALSE(look.enableGyro);
  EXPECT_FALSE(look.gyroInvertX);
  EXPECT_FALSE(look.gyroInvertY);

  EXPECT_EQ(panel.sensitivityValueText->text, "0.500");
  EXPECT_EQ(panel.adsSensValueText->text, "0.500");
  EXPECT_EQ(panel.moveValueText->text, "5");
  EXPECT_EQ(panel.crosshairSizeValueText->text, "1.0");
  EXPECT_FLOAT_EQ(panel.sensitivitySlider->value(), 0.5f);
  EXPECT_FLOAT_EQ(panel.adsSensSlider->value(), 0.5f);
  EXPECT_EQ(panel.crosshairDropdown->value(), 0);
  EXPECT_EQ(panel.fireSideDropdown->value(), 0);
  EXPECT_FALSE(panel.gyroToggle->isOn());
  // The defaults went into the store as they were applied.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Settings::MASTER_SENSITIVITY_KEY, -1.0f), 0.5f);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt(Settings::GYRO_ENABLED_KEY, -1), 0);
  EXPECT_FALSE(panel.panel->activeSelf());
}

// A slider position with the three sensitivities it must give, for the look and the aiming handler
// alike.
struct MappingCase {
  float position;
  float mouse, touch, stick;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the position in reports
// instead of the struct's raw bytes.
void PrintTo(const MappingCase& c, std::ostream* os) { *os << "position " << c.position; }

// SettingsTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SensitivityMappingTest : public SettingsTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(SensitivityMappingTest, BothSlidersMapThroughTheSameRanges) {
  const MappingCase& c = GetParam();
  LoadGame();
  aimwell::CharacterLook& look = *scene.look;
  settings->OnSensitivityChanged(c.position);
  // The tolerance follows the size of the values: neighbouring floats near 300 are about 3e-5
  // apart, so the stick gets 1e-4 while the mouse and touch values, at most 1, get 1e-6.
  EXPECT_NEAR(look.BaseMouseSensitivity(), c.mouse, 1e-6f);
  EXPECT_NEAR(look.BaseTouchSensitivity(), c.touch, 1e-6f);
  EXPECT_NEAR(look.BaseStickSensitivity(), c.stick, 1e-4f);
  settings->OnAdsSensitivityChanged(c.position);
  EXPECT_NEAR(look.adsMouseSensitivity, c.mouse, 1e-6f);
  EXPECT_NEAR(look.adsTouchSensitivity, c.touch, 1e-6f);
  EXPECT_NEAR(look.adsStickSensitivity, c.stick, 1e-4f);
  // The position is stored as it was given, not clamped: 1.5 goes into the store as 1.5 although
  // the look receives the values for 1. A later load would find it out of range and fall back to
  // the default, as BadSettingTest shows.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Settings::MASTER_SENSITIVITY_KEY), c.position);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Settings::ADS_SENSITIVITY_KEY), c.position);
}

// Position 0.1 gives 0.01 + 0.1 * 0.49 = 0.059 for the mouse, 0.01 + 0.1 * 0.99 = 0.109 for touch
// and 50 + 0.1 * 250 = 75 for the stick.
INSTANTIATE_TEST_SUITE_P(Positions, SensitivityMappingTest,
                         ::testing::Values(MappingCase{0.0f, 0.01f, 0.01f, 50.0f},
                                           MappingCase{0.1f, 0.059f, 0.109f, 75.0f},
                                           MappingCase{1.0f, 0.5f, 1.0f, 300.0f},
                                           MappingCase{1.5f, 0.5f, 1.0f, 300.0f},      // clamped to 1
                                           MappingCase{-0.5f, 0.01f, 0.01f, 50.0f}));  // clamped to 0

TEST_F(SettingsTest, AMasterChangeWhileAimingTakesEffectWhenAimingEnds) {
  LoadGame();
  aimwell::CharacterLook& look = *scene.look;
  look.ToggleADS();
  settings->OnSensitivityChanged(1.0f);
  // The master's new base is 0.5 by now, but the aiming value, still at its default of 0.255, is
  // what the look uses.
  EXPECT_FLOAT_EQ(look.mouseSensitivity, 0.255f);  // the aiming values stay in force
  look.ToggleADS();
  EXPECT_FLOAT_EQ(look.mouseSensitivity, 0.5f);
  EXPECT_FLOAT_EQ(look.stickSensitivity, 300.0f);
  // An aiming change while not aiming leaves the current values alone...
  settings->OnAdsSensitivityChanged(0.1f);
  // The aiming value is now 0.059, yet the look keeps the base value because aiming is off.
  EXPECT_FLOAT_EQ(look.mouseSensitivity, 0.5f);
  // ...and while aiming it applies at once.
  look.ToggleADS();
  settings->OnAdsSensitivityChanged(1.0f);
  // Position 1 replaces the 0.059 set before aiming was turned on. The base is 0.5 as well, so the
  // next change, to position 0, gives a value that differs from it.
  EXPECT_FLOAT_EQ(look.mouseSensitivity, 0.5f);
  settings->OnAdsSensitivityChanged(0.0f);
  EXPECT_FLOAT_EQ(look.mouseSensitivity, 0.01f);
  // The aiming change left the base values alone: aiming ends on the master's.
  look.ToggleADS();
  EXPECT_FLOAT_EQ(look.mouseSensitivity, 0.5f);
  EXPECT_FLOAT_EQ(look.BaseMouseSensitivity(), 0.5f);
  EXPECT_FLOAT_EQ(look.stickSensitivity, 300.0f);
}

TEST_F(SettingsTest, TheSliderLabelsShowTheirValues) {
  LoadGame();
  panel.sensitivitySlider->SetValue(0.26f);
  // The label shows the slider's position to three decimals, not the sensitivity it maps to: 0.26
  // reads "0.260", while the mouse value would be 0.1374.
  EXPECT_EQ(panel.sensitivityValueText->text, "0.260");
  // A slow look (30 cm/360 at 1600 DPI, position 0.0185) does not read 0.0, and the
  // aiming slider goes as low as the look's.
  panel.sensitivitySlider->SetValue(0.0185f);
  EXPECT_EQ(panel.sensitivityValueText->text, "0.019");
  panel.adsSensSlider->SetValue(0.0185f);
  EXPECT_EQ(panel.adsSensValueText->text, "0.019");
  // Rounding stops at the label: the slider keeps 0.0185 and does not move to the 0.019 shown.
  EXPECT_FLOAT_EQ(panel.adsSensSlider->value(), 0.0185f);
  panel.moveSpeedSlider->SetValue(7.6f);
  // The speed label rounds to a whole number while the movement receives the exact 7.6.
  EXPECT_EQ(panel.moveValueText->text, "8");
  EXPECT_FLOAT_EQ(hud.movement->moveSpeed, 7.6f);
  panel.crosshairSizeSlider->SetValue(2.0f);
  EXPECT_EQ(panel.crosshairSizeValueText->text, "2.0");
  EXPECT_EQ(hud.crosshair->rectTransform()->localScale, Vec2(2.0f, 2.0f));
}

// A dropdown index with the colour the crosshair must take for it.
struct ColorCase {
  std::int32_t index;
  Color color;
};
void PrintTo(const ColorCase& c, std::ostream* os) { *os << "index " << c.index; }

class CrosshairColorTest : public SettingsTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(CrosshairColorTest, TheIndexPicksTheColourAndIsStored) {
  LoadGame();
  settings->OnCrosshairColorChanged(GetParam().index);
  EXPECT_EQ(hud.crosshair->color, GetParam().color);  // exactly: 235/255 and 4/255 are not rounded
  // The index goes into the store unchanged, even for 6 and -1, where the colour shown is that of
  // index 0.
  EXPECT_EQ(PlayerPrefs::GetInt(Settings::CROSSHAIR_COLOR_KEY, -1), GetParam().index);
}

// Indexes 0 to 5 have colours of their own; 6 and -1 stand for values past either end and must
// give the green of index 0.
INSTANTIATE_TEST_SUITE_P(
    Indices, CrosshairColorTest,
    ::testing::Values(ColorCase{0, {0.0f, 1.0f, 0.0f, 1.0f}}, ColorCase{1, {1.0f, 0.0f, 0.0f, 1.0f}},
                      ColorCase{2, {0.0f, 1.0f, 1.0f, 1.0f}}, ColorCase{3, {1.0f, 0.92156863f, 0.015686275f, 1.0f}},
                      ColorCase{4, {1.0f, 1.0f, 1.0f, 1.0f}}, ColorCase{5, {0.0f, 0.0f, 0.0f, 1.0f}},
                      ColorCase{6, {0.0f, 1.0f, 0.0f, 1.0f}}, ColorCase{-1, {0.0f, 1.0f, 0.0f, 1.0f}}));

TEST_F(SettingsTest, WithoutACrosshairTheColourIsNeitherAppliedNorStoredButTheSizeIs) {
  LoadGame();
  // Drops only the panel's reference. The crosshair itself stays in the scene, and the store
  // already holds the default index 0 written during loading.
  settings->crosshairImage.Reset();
  settings->OnCrosshairColorChanged(2);
  // Still the 0 from loading: the handler left without storing the 2.
  EXPECT_EQ(PlayerPrefs::GetInt(Settings::CROSSHAIR_COLOR_KEY, -1), 0);
  settings->OnCrosshairSizeChanged(1.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Settings::CROSSHAIR_SIZE_KEY), 1.5f);
  EXPECT_EQ(panel.crosshairSizeValueText->text, "1.5");
}

// A stored side index and whether the left button is the one shown for it.
struct SideCase {
  std::int32_t index;
  bool left;
};
void PrintTo(const SideCase& c, std::ostream* os) { *os << "side " << c.index; }

class FireSideTest : public SettingsTest, public ::testing::WithParamInterface<SideCase> {};

// Index 0 means left and any other tested value means right, so exactly one button shows even for
// 2 or -1, and the store keeps the index as given.
TEST_P(FireSideTest, OnlyTheChosenFireButtonShows) {
  LoadGame();
  // The dropdown has two entries; other indexes reach the handler from the store.
  if (GetParam().index == 0 || GetParam().index == 1)
    panel.fireSideDropdown->SetValue(GetParam().index);
  else
    settings->OnFireSideChanged(GetParam().index);
  EXPECT_EQ(hud.leftFireButton->gameObject()->activeSelf(), GetParam().left);
  EXPECT_EQ(hud.rightFireButton->gameObject()->activeSelf(), !GetParam().left);
  EXPECT_EQ(PlayerPrefs::GetInt(Settings::FIRE_BUTTON_SIDE_KEY, -1), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Sides, FireSideTest,
                         ::testing::Values(SideCase{1, false}, SideCase{0, true}, SideCase{2, false},
                                           SideCase{-1, false}, SideCase{0, true}));

TEST_F(SettingsTest, StoredValuesAreAppliedAsStoredAndSwitchesAreOnOnlyAtOne) {
  // A switch counts as on only when the stored number is 1, so 2 loads as off and is written back
  // as 0 below.
  PlayerPrefs::SetInt(Settings::GYRO_ENABLED_KEY, 2);
  PlayerPrefs::SetInt(Settings::GYRO_INVERT_X_KEY, 1);
  PlayerPrefs::SetFloat(Settings::MOVE_SPEED_KEY, 9.6f);  // between two slider steps
  PlayerPrefs::SetInt(Settings::CROSSHAIR_COLOR_KEY, 3);
  PlayerPrefs::SetInt(Settings::FIRE_BUTTON_SIDE_KEY, 1);
  LoadGame();
  EXPECT_FALSE(scene.look->enableGyro);
  EXPECT_FALSE(panel.gyroToggle->isOn());
  EXPECT_EQ(PlayerPrefs::GetInt(Settings::GYRO_ENABLED_KEY), 0);
  EXPECT_TRUE(scene.look->gyroInvertX);
  EXPECT_TRUE(panel.gyroInvertXToggle->isOn());
  EXPECT_FLOAT_EQ(hud.movement->moveSpeed, 9.6f);  // the handler gets the stored value
  // The label rounds 9.6 to "10" while the movement keeps 9.6.
  EXPECT_EQ(panel.moveValueText->text, "10");
  EXPECT_EQ(panel.crosshairDropdown->value(), 3);
  // The caption has to follow the loaded index too; index 3 is the yellow entry of
  // CrosshairColorTest.
  EXPECT_EQ(panel.crosshairDropdown->captionText->text, "Yellow");
  EXPECT_TRUE(hud.rightFireButton->gameObject()->activeSelf());
  EXPECT_FALSE(hud.leftFireButton->gameObject()->activeSelf());
}

// A stored value no control could have given (not a finite number, outside its
// slider's range, an index beyond the options, another type) is replaced by the
// setting's default with a warning that names the key; the default is what the game
// applies, shows and stores.
struct BadSettingCase {
  // Becomes the suffix of the test's name, so it must be unique in the list and made of characters
  // GoogleTest accepts, such as letters and digits.
  const char* name;
  // The key as text, looked for in the warning. It is written out apart from the Settings constant
  // used by the store function, so the two have to agree.
  const char* key;
  // Writes the bad value; it has to run before the game scene loads, because the settings are read
  // at set-up.
  std::function<void()> store;
  std::function<void(const aimwell::GameSceneRefs&, const aimwell::GameHudRefs&, const aimwell::GameSettingsRefs&)>
      applied;  // checks the default took effect
};
void PrintTo(const BadSettingCase& c, std::ostream* os) { *os << c.name; }

// Combines the settings fixture with one bad value per test; the store is already open when the
// test body writes to it.
class BadSettingTest : public SettingsTest, public ::testing::WithParamInterface<BadSettingCase> {};

TEST_P(BadSettingTest, IsReplacedByItsDefaultWithAWarning) {
  const BadSettingCase& c = GetParam();
  c.store();
  // The capture must exist before LoadGame, since the warning is logged while the panel sets
  // itself up.
  engine::LogCapture log;
  LoadGame();
  c.applied(scene, hud, panel);
  // One single line has to be a warning, name the key and mention the default. Other log lines are
  // allowed and do not count.
  bool named = false;
  for (const auto& line : log.lines())
    named = named || (line.level == engine::LogLevel::Warning &&
                      line.message.find("Setting " + std::string(c.key) + " holds") != std::string::npos &&
                      line.message.find("using its default") != std::string::npos);
  EXPECT_TRUE(named) << "a warning names " << c.key;
}

// This and the checks below share the signature of BadSettingCase::applied, so each can be put in
// the table; scene references a check does not need stay unnamed.
void ExpectDefaultLook(const aimwell::GameSceneRefs& scene, const aimwell::GameHudRefs&,
                       const aimwell::GameSettingsRefs& panel) {
  EXPECT_FLOAT_EQ(scene.look->BaseMouseSensitivity(), 0.255f);
  EXPECT_EQ(panel.sensitivityValueText->text, "0.500");
  // Reading the store shows that the bad value was overwritten, not merely ignored for this run.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Settings::MASTER_SENSITIVITY_KEY), 0.5f);
}
void ExpectDefaultAiming(const aimwell::GameSceneRefs& scene, const aimwell::GameHudRefs&,
                         const aimwell::GameSettingsRefs& panel) {
  EXPECT_FLOAT_EQ(scene.look->adsMouseSensitivity, 0.255f);
  EXPECT_EQ(panel.adsSensValueText->text, "0.500");
}
void ExpectDefaultSpeed(const aimwell::GameSceneRefs&, const aimwell::GameHudRefs& hud,
                        const aimwell::GameSettingsRefs& panel) {
  EXPECT_FLOAT_EQ(hud.movement->moveSpeed, 5.0f);
  EXPECT_EQ(panel.moveValueText->text, "5");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Settings::MOVE_SPEED_KEY), 5.0f);
}
// Serves both the size case and the colour case. Each spoils one of the two settings and leaves
// the other unset, so both must come out at their defaults.
void ExpectDefaultCrosshair(const aimwell::GameSceneRefs&, const aimwell::GameHudRefs& hud,
                            const aimwell::GameSettingsRefs& panel) {
  EXPECT_EQ(hud.crosshair->rectTransform()->localScale, Vec2(1.0f, 1.0f));
  EXPECT_EQ(panel.crosshairSizeValueText->text, "1.0");
  ExpectColor(hud.crosshair->color, {0.0f, 1.0f, 0.0f, 1.0f});
}
void ExpectDefaultVolume(const aimwell::GameSceneRefs&, const aimwell::GameHudRefs&,
                         const aimwell::GameSettingsRefs& panel) {
  EXPECT_EQ(panel.aim.volumeValueText->text, "100%");
  // The volume's key is spelled out here, as in the table entry that stores the bad value.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MasterVolume"), 1.0f);
}
// Checks the store alone: 800 there shows that the NaN was replaced.
void ExpectDefaultDpi(const aimwell::GameSceneRefs&, const aimwell::GameHudRefs&, const aimwell::GameSettingsRefs&) {
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MouseDpi"), 800.0f);
}

// Constants at namespace scope can be used in the table's lambdas without a capture, which keeps
// every store function a plain parameterless call.
const float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();
const float INF_VALUE = std::numeric_limits<float>::infinity();

// The values cover different ways to be wrong. NaN compares false with everything, so a plain
// "below min or above max" test would let it through; 3e38 is finite, so a finiteness test alone
// would accept it; 12 and -0.05 are ordinary numbers outside their ranges; "fast" has the wrong
// type. The trailing lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Values, BadSettingTest,
    ::testing::Values(
        BadSettingCase{"MasterNaN", "MasterSensitivity",
                       [] { PlayerPrefs::SetFloat(Settings::MASTER_SENSITIVITY_KEY, NAN_VALUE); }, ExpectDefaultLook},
        BadSettingCase{"MasterAboveRange", "MasterSensitivity",
                       [] { PlayerPrefs::SetFloat(Settings::MASTER_SENSITIVITY_KEY, 1.5f); }, ExpectDefaultLook},
        BadSettingCase{"MasterAsText", "MasterSensitivity",
                       [] { PlayerPrefs::SetString(Settings::MASTER_SENSITIVITY_KEY, "fast"); }, ExpectDefaultLook},
        BadSettingCase{"AimingBelowRange", "AdsSensitivity",
                       [] { PlayerPrefs::SetFloat(Settings::ADS_SENSITIVITY_KEY, -0.05f); }, ExpectDefaultAiming},
        BadSettingCase{"AimingInfinite", "AdsSensitivity",
                       [] { PlayerPrefs::SetFloat(Settings::ADS_SENSITIVITY_KEY, -INF_VALUE); }, ExpectDefaultAiming},
        BadSettingCase{"SpeedHuge", "MoveSpeed", [] { PlayerPrefs::SetFloat(Settings::MOVE_SPEED_KEY, 3e38f); },
                       ExpectDefaultSpeed},
        BadSettingCase{"SpeedInfinite", "MoveSpeed", [] { PlayerPrefs::SetFloat(Settings::MOVE_SPEED_KEY, INF_VALUE); },
                       ExpectDefaultSpeed},
        BadSettingCase{"SpeedNegative", "MoveSpeed", [] { PlayerPrefs::SetFloat(Settings::MOVE_SPEED_KEY, -1e9f); },
                       ExpectDefaultSpeed},
        BadSettingCase{"SpeedAboveRange", "MoveSpeed", [] { PlayerPrefs::SetFloat(Settings::MOVE_SPEED_KEY, 12.0f); },
                       ExpectDefaultSpeed},
        BadSettingCase{"CrosshairSizeHuge", "CrosshairSize",
                       [] { PlayerPrefs::SetFloat(Settings::CROSSHAIR_SIZE_KEY, 3e38f); }, ExpectDefaultCrosshair},
        BadSettingCase{"CrosshairColorBeyondTheOptions", "CrosshairColor",
                       [] { PlayerPrefs::SetInt(Settings::CROSSHAIR_COLOR_KEY, 9); }, ExpectDefaultCrosshair},
        BadSettingCase{"VolumeNaN", "MasterVolume", [] { PlayerPrefs::SetFloat("MasterVolume", NAN_VALUE); },
                       ExpectDefaultVolume},
        BadSettingCase{"DpiNaN", "MouseDpi", [] { PlayerPrefs::SetFloat("MouseDpi", NAN_VALUE); }, ExpectDefaultDpi}),
    [](const auto& info) { return std::string(info.param.name); });

// Each handler stores under the key the store has always used, spelled out here.
TEST_F(SettingsTest, EachHandlerStoresUnderItsKey) {
  LoadGame();
  // The values differ from the defaults that loading has already stored, so a handler that stored
  // nothing would be noticed.
  settings->OnSensitivityChanged(0.7f);
  settings->OnAdsSensitivityChanged(0.6f);
  settings->OnSpeedChanged(7.0f);
  settings->OnCrosshairColorChanged(2);
  settings->OnCrosshairSizeChanged(1.5f);
  settings->OnFireSideChanged(1);
  settings->OnGyroChanged(true);
  settings->OnGyroInvertXChanged(true);
  settings->OnGyroInvertYChanged(true);
  // Literal keys catch a changed constant: a store written under the old key would no longer be
  // found, and the player's setting would be lost.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MasterSensitivity"), 0.7f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("AdsSensitivity"), 0.6f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MoveSpeed"), 7.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("CrosshairColor"), 2);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CrosshairSize"), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("FireButtonSide"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("GyroEnabled"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("GyroInvertX"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("GyroInvertY"), 1);
}

// The master label shows where the slider stands, the aiming label the value it was given.
TEST_F(SettingsTest, TheMasterLabelShowsTheSlidersValue) {
  LoadGame();
  // Calling the handler directly does not move the slider. The label is taken from the slider, so
  // it keeps "0.500" although 0.7 has been applied.
  settings->OnSensitivityChanged(0.7f);  // the slider stays at 0.5
  EXPECT_EQ(panel.sensitivityValueText->text, "0.500");
  settings->OnAdsSensitivityChanged(0.7f);
  EXPECT_EQ(panel.adsSensValueText->text, "0.700");
}

// The scene may set its own ranges: the mapping uses them, not the defaults.
TEST_F(SettingsTest, TheMappingUsesTheScenesRanges) {
  LoadGame();
  // The ranges are read at each mapping, so changing them after loading affects the next handler
  // call.
  settings->minMouseSens = 0.02f;
  settings->maxMouseSens = 1.02f;
  settings->minTouchSens = 0.1f;
  settings->maxTouchSens = 0.3f;
  settings->minStickSens = 10.0f;
  settings->maxStickSens = 20.0f;
  settings->OnSensitivityChanged(0.5f);
  // Position 0.5 gives 0.02 + 0.5 * 1.0 = 0.52 for the mouse, 0.1 + 0.5 * 0.2 = 0.2 for touch and
  // 10 + 0.5 * 10 = 15 for the stick.
  EXPECT_FLOAT_EQ(scene.look->BaseMouseSensitivity(), 0.52f);
  EXPECT_FLOAT_EQ(scene.look->BaseTouchSensitivity(), 0.2f);
  EXPECT_FLOAT_EQ(scene.look->BaseStickSensitivity(), 15.0f);
  // MapSensitivity returns the three values directly; position 1 must give the upper end of each
  // range.
  const Settings::Sensitivities at = settings->MapSensitivity(1.0f);
  EXPECT_FLOAT_EQ(at.mouse, 1.02f);
  EXPECT_FLOAT_EQ(at.touch, 0.3f);
  EXPECT_FLOAT_EQ(at.stick, 20.0f);
}

// Every control and label is optional: without them the handlers still apply their
// values to the look and movement and store them; without the panel, opening does nothing.
TEST_F(SettingsTest, EveryAbsentControlIsSkipped) {
  LoadGame();
  // Clears the component's own references after set-up, so the handlers called below meet empty
  // ones while the controls still exist in the scene.
  settings->sensitivitySlider.Reset();
  settings->sensitivityValueText.Reset();
  settings->adsSensSlider.Reset();
  settings->adsSensValueText.Reset();
  settings->moveSpeedSlider.Reset();
  settings->moveValueText.Reset();
  settings->crosshairDropdown.Reset();
  settings->crosshairSizeSlider.Reset();
  settings->crosshairSizeValueText.Reset();
  settings->fireSideDropdown.Reset();
  settings->leftFireButtonObj.Reset();
  settings->rightFireButtonObj.Reset();
  settings->gyroToggle.Reset();
  settings->gyroInvertXToggle.Reset();
  settings->gyroInvertYToggle.Reset();
  settings->OnSensitivityChanged(1.0f);
  settings->OnAdsSensitivityChanged(0.0f);
  settings->OnSpeedChanged(8.0f);
  settings->OnCrosshairSizeChanged(2.0f);
  settings->OnFireSideChanged(1);
  settings->OnGyroChanged(true);
  // Position 1 still maps to 0.5 and position 0 to 0.01: the mapping does not depend on the
  // sliders being there.
  EXPECT_FLOAT_EQ(scene.look->BaseMouseSensitivity(), 0.5f);
  EXPECT_FLOAT_EQ(scene.look->adsMouseSensitivity, 0.01f);
  EXPECT_FLOAT_EQ(hud.movement->moveSpeed, 8.0f);
  EXPECT_TRUE(scene.look->enableGyro);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MoveSpeed"), 8.0f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CrosshairSize"), 2.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("FireButtonSide"), 1);

  settings->settingsPanel.Reset();
  // The pointer is locked first so that a partial opening would show: opening frees the pointer
  // and stops time, and here neither may happen.
  engine::Cursor::SetLockState(CursorLockMode::Locked);
  settings->ToggleSettings();
  EXPECT_FALSE(settings->IsMenuOpen());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::Cursor::lockState(), CursorLockMode::Locked);
}

// At set-up the stored values are loaded only when both the look and the movement
// component are there.
TEST_F(SettingsTest, SetUpLoadsOnlyWithBothLookAndMovement) {
  LoadGame();
  // Written after the scene's own panel has loaded, so these values reach the look and the
  // movement only if the second Settings component below loads them.
  PlayerPrefs::SetFloat("MasterSensitivity", 1.0f);
  PlayerPrefs::SetFloat("MoveSpeed", 9.0f);
  for (const bool withLook : {true, false}) {
    SCOPED_TRACE(withLook ? "look only" : "movement only");
    // 0.3 and 2.0 match neither the defaults nor what the store would give (0.5 for the mouse, 9
    // for the speed), so any load would change them.
    scene.look->mouseSensitivity = 0.3f;
    hud.movement->moveSpeed = 2.0f;
    // Set-up runs in the next frame, which leaves time to assign the one reference after the
    // component is added.
    auto* other = engine::GameObject::Create("OtherSettings")->AddComponent<Settings>();
    if (withLook)
      other->characterLookScript = scene.look;
    else
      other->characterMoveScript = hud.movement;
    host.Step();  // its set-up
    EXPECT_FLOAT_EQ(scene.look->mouseSensitivity, 0.3f);
    EXPECT_FLOAT_EQ(hud.movement->moveSpeed, 2.0f);
    // The extra component is removed and a frame passes before the next round creates its own.
    engine::Destroy(other->gameObject());
    host.Step();
  }
}

TEST_F(SettingsTest, ChangedSettingsSurviveARestart) {
  LoadGame();
  // The changes go through the controls, so their callbacks must reach the handlers that write to
  // the store.
  panel.sensitivitySlider->SetValue(0.8f);
  panel.gyroInvertYToggle->SetIsOn(true);
  panel.crosshairDropdown->SetValue(2);
  // The session's end saves the store; quitting does too.
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  // Closing the store and opening it again from the same directory makes the values come from disk
  // and not from memory, as after a restart.
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dataDir.path()).ok());
  gm->LoadGameMode(static_cast<std::int32_t>(Mode::Flicking));
  host.Step(2);
  // Loading the mode replaced the scene, so the references taken by LoadGame belong to the old one
  // and are looked up afresh.
  panel = aimwell::FindGameSettingsRefs();
  EXPECT_FLOAT_EQ(panel.sensitivitySlider->value(), 0.8f);
  EXPECT_TRUE(panel.gyroInvertYToggle->isOn());
  EXPECT_TRUE(aimwell::FindGameSceneRefs().look->gyroInvertY);
  ExpectColor(aimwell::FindGameHudRefs().crosshair->color, {0.0f, 1.0f, 1.0f, 1.0f});
}

TEST_F(SettingsTest, OpeningMidSessionStopsTheGameAndClosingResumesIt) {
  LoadGame(Mode::Strafing);
  scene.spawnManager->StartSession();
  // Lets the session run for a while, so the remaining time is taken from a countdown already
  // under way.
  host.Step(30);
  ASSERT_EQ(engine::Cursor::lockState(), CursorLockMode::Locked);
  const float before = gm->TimeRemaining();

  settings->ToggleSettings();
  EXPECT_TRUE(settings->IsMenuOpen());
  EXPECT_TRUE(panel.panel->activeSelf());
  EXPECT_EQ(engine::Cursor::lockState(), CursorLockMode::None);
  EXPECT_TRUE(engine::Cursor::visible());
  // Look and movement are switched off as components, in addition to the stopped time, and must be
  // switched on again by closing.
  EXPECT_FALSE(scene.look->enabled());
  EXPECT_FALSE(hud.movement->enabled());
  host.Step(60);
  EXPECT_FLOAT_EQ(gm->TimeRemaining(), before);  // the countdown stands still
  // The pause works through the time scale and leaves the session's state at Playing, so code that
  // asks for the state still sees a running session.
  EXPECT_EQ(gm->CurrentState(), Gamedatamanager::GameState::Playing);

  settings->ToggleSettings();
  EXPECT_FALSE(panel.panel->activeSelf());
  EXPECT_EQ(engine::Cursor::lockState(), CursorLockMode::Locked);
  EXPECT_FALSE(engine::Cursor::visible());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(scene.look->enabled());
  EXPECT_TRUE(hud.movement->enabled());
  // A few frames after closing, the countdown must have moved on from the value it held during the
  // pause.
  host.Step(6);
  EXPECT_LT(gm->TimeRemaining(), before);
}

TEST_F(SettingsTest, OpeningReloadsTheStoredValuesIntoTheControls) {
  LoadGame();
  // Changes the store without telling the panel; the slider can show 0.9 only because opening
  // reads the stored values again.
  PlayerPrefs::SetFloat(Settings::ADS_SENSITIVITY_KEY, 0.9f);
  settings->ToggleSettings();
  EXPECT_FLOAT_EQ(panel.adsSensSlider->value(), 0.9f);
  EXPECT_EQ(panel.adsSensValueText->text, "0.900");
}

TEST_F(SettingsTest, EscapeTheButtonsAndTheFocusLossOpenAndClose) {
  LoadGame(Mode::Flicking, false);
  // The same action opens and closes, so the second press has to close what the first one opened.
  Press(aimwell::CANCEL_ACTION);
  EXPECT_TRUE(settings->IsMenuOpen());
  Press(aimwell::CANCEL_ACTION);
  EXPECT_FALSE(settings->IsMenuOpen());

  // No session is running, so the pointer is free and the button can be clicked.
  Click(Centre(panel.openButton));
  EXPECT_TRUE(settings->IsMenuOpen());
  Click(Centre(panel.closeButton));
  EXPECT_FALSE(settings->IsMenuOpen());

  // Losing the focus opens the panel only while a session is played, and never closes it.
  InputSystem::Get().SetApplicationFocus(false);
  host.Step();
  EXPECT_FALSE(settings->IsMenuOpen());
  // The focus is given back so that the next loss is a real change from focused to unfocused.
  InputSystem::Get().SetApplicationFocus(true);
  host.Step();
  scene.spawnManager->StartSession();
  host.Step();
  InputSystem::Get().SetApplicationFocus(false);
  host.Step();
  EXPECT_TRUE(settings->IsMenuOpen());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  InputSystem::Get().SetApplicationFocus(true);
  host.Step();
  // A second loss with the panel already open: a handler that simply toggled would close it here.
  InputSystem::Get().SetApplicationFocus(false);
  host.Step();
  EXPECT_TRUE(settings->IsMenuOpen());
}

// Before the start the panel opens beside the START button: it slides in like the
// other panels and START stays the screen's one primary button.
TEST_F(SettingsTest, ThePanelSlidesInAndLeavesStartTheOnePrimaryButton) {
  LoadGame(Mode::Flicking, false);
  settings->ToggleSettings();
  // A single frame, because the slide has to be still under way when IsSliding is asked below.
  host.Step();
  ASSERT_TRUE(hud.startButton->gameObject()->activeInHierarchy());
  // The slide sits on the window that holds the close button, not on the whole panel object.
  auto* slide = panel.closeButton->gameObject()->parent()->GetComponent<aimwell::PanelSlideIn>();
  ASSERT_NE(slide, nullptr);
  EXPECT_TRUE(slide->IsSliding());

  // Counts by the normal colour over the buttons active in the hierarchy. A count of one, together
  // with the check on START itself, rules out a second primary button in the open panel.
  int primaries = 0;
  for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
    if (b->gameObject()->activeInHierarchy() && b->colors.normalColor == aimwell::style::PRIMARY) ++primaries;
  EXPECT_EQ(primaries, 1);
  EXPECT_EQ(hud.startButton->colors.normalColor, aimwell::style::PRIMARY);
}

// The results offer no settings: the button goes with the running HUD, Escape leaves
// the results alone, and their buttons still take the click.
TEST_F(SettingsTest, TheResultsHideTheSettingsAndEscapeLeavesThemUsable) {
  LoadGame(Mode::Flicking, false);
  EXPECT_TRUE(panel.openButton->gameObject()->activeInHierarchy());
  // Must be set before the session starts; at 0.1 seconds the results come up within the 60 frames
  // allowed.
  gm->defaultGameDuration = 0.1f;
  scene.spawnManager->StartSession();
  ASSERT_TRUE(host.StepUntil([&] { return hud.resultsPanel->activeSelf(); }, 60));
  EXPECT_FALSE(panel.openButton->gameObject()->activeInHierarchy());

  // With the results up, Escape must neither open the panel nor stop time, which would leave the
  // time scale at 0.
  Press(aimwell::CANCEL_ACTION);
  EXPECT_FALSE(settings->IsMenuOpen());
  EXPECT_FALSE(panel.panel->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

  // The menu button has to work after that Escape; the extra frame lets the scene change happen.
  Click(Centre(hud.menuButton));
  host.Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);
}

TEST_F(SettingsTest, ClosingOutsideASessionLeavesThePointerFreeForTheButtons) {
  LoadGame(Mode::Flicking, false);
  settings->ToggleSettings();
  // Closing during a session locks the pointer again. Here no session is running, so locking it
  // would leave START out of reach.
  settings->ToggleSettings();
  EXPECT_EQ(engine::Cursor::lockState(), CursorLockMode::None);
  EXPECT_TRUE(engine::Cursor::visible());
  // The start button still takes a click.
  Click(Centre(hud.startButton));
  EXPECT_EQ(gm->CurrentState(), Gamedatamanager::GameState::Playing);
}

TEST_F(SettingsTest, WhileOpenEveryPressLandsOnThePanelNotOnTheGame) {
  LoadGame(Mode::Flicking, false);
  const float w = static_cast<float>(InputSystem::Get().screenWidth());
  const float h = static_cast<float>(InputSystem::Get().screenHeight());
  const Vec2 beside{w * 0.8f, h * 0.3f};  // right of the window, over the arena
  // Checked before opening, so the later hit at the same point can only come from the panel.
  EXPECT_FALSE(engine::EventSystem::IsScreenPointOverUI(beside));
  settings->ToggleSettings();
  // The desktop host turns no press over the UI into "Fire".
  for (Vec2 p : {beside, Vec2{w * 0.5f, h * 0.5f}, Vec2{2.0f, 2.0f}, Vec2{w - 2.0f, h - 2.0f}})
    EXPECT_TRUE(engine::EventSystem::IsScreenPointOverUI(p)) << p.x << ", " << p.y;
}

// A desktop shows no phone rows, and no SETTINGS button that cannot be clicked: it is
// hidden while the pointer is locked (Escape is the way in then) and on the results.
TEST_F(SettingsTest, TheDesktopHidesThePhoneRowsAndTheButtonWhileThePointerIsLocked) {
  LoadGame(Mode::Flicking, false);
  // The references are empty because these rows do not exist on a desktop, so the panel must cope
  // without them.
  EXPECT_FALSE(panel.fireSideDropdown);
  EXPECT_FALSE(panel.gyroToggle);
  EXPECT_FALSE(panel.gyroInvertXToggle);
  PlayerPrefs::SetInt(Settings::GYRO_ENABLED_KEY, 1);  // a stored value still applies
  settings->ToggleSettings();
  // Opening reloads the store, and the look receives the gyroscope setting although there is no
  // toggle to show it.
  EXPECT_TRUE(scene.look->enableGyro);
  settings->ToggleSettings();

  EXPECT_TRUE(panel.openButton->gameObject()->activeSelf());
  Click(Centre(hud.startButton));
  ASSERT_EQ(engine::Cursor::lockState(), CursorLockMode::Locked);
  // The button's visibility follows the pointer's lock with a frame's delay, hence a step before
  // each of these checks.
  host.Step();
  EXPECT_FALSE(panel.openButton->gameObject()->activeSelf());
  Press(aimwell::CANCEL_ACTION);  // the panel frees the pointer; its scrim covers the button
  ASSERT_TRUE(settings->IsMenuOpen());
  host.Step();
  EXPECT_TRUE(panel.openButton->gameObject()->activeSelf());
  // Closing during the session locks the pointer again, and the button must disappear with it.
  Press(aimwell::CANCEL_ACTION);
  host.Step();
  EXPECT_FALSE(panel.openButton->gameObject()->activeSelf());
}

}  // namespace
