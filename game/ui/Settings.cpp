/*
 * Connects the settings controls to the game and to the preference store, and runs the pause panel
 * around them. Start sets the slider ranges, adds the handlers and loads the stored values; after
 * that a change in a control and a load both end in the same On...Changed handlers, which apply
 * the value and write it back. ToggleSettings is the one way in and out of the pause, shared by
 * the Cancel key and by loss of focus. Leaving for the menu takes a separate path that drops the
 * session and restores time and pointer itself.
 */
#include "game/ui/Settings.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/player/CharacterLook.h"
#include "game/player/CharacterMovement.h"
#include "game/session/Gamedatamanager.h"
#include "game/settings/StoredSetting.h"
#include "game/ui/DialogKeys.h"
#include "game/ui/NumberFormat.h"

namespace aimwell {

using engine::PlayerPrefs;

namespace {

void SetLabel(const engine::Ref<engine::Text>& label, float value, int decimals) {
  if (label) label->text = FormatFixed(value, decimals);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void PutIntoSlider(const engine::Ref<engine::Slider>& slider, float value) {
  if (slider) slider->SetValue(value);  // shows the nearest position within its range
}

void PutIntoDropdown(const engine::Ref<engine::Dropdown>& dropdown, std::int32_t index) {
  if (!dropdown) return;
  dropdown->SetValue(index);
  dropdown->RefreshShownValue();
}

bool StoredSwitch(const char* key) { return PlayerPrefs::GetInt(key, 0) == 1; }

}  // namespace

engine::Color Settings::CrosshairColor(std::int32_t index) {
  // The sign is tested before the cast, because -1 as a size_t would become a huge index. Both -1
  // and 6 give the first colour.
  if (index < 0 || index >= static_cast<std::int32_t>(CROSSHAIR_COLORS.size())) return CROSSHAIR_COLORS[0];
  return CROSSHAIR_COLORS[static_cast<std::size_t>(index)];
}

// Turns one slider position into three device speeds by linear interpolation, so a single slider
// serves mouse, touch and stick. With the default ranges, position 0.5 gives mouse 0.01 + 0.49 *
// 0.5 = 0.255, touch 0.505 and stick 175. Positions outside 0 to 1 are clamped first.
Settings::Sensitivities Settings::MapSensitivity(float p) const {
  const float t = engine::Mathf::Clamp01(p);
  auto lerp = [t](float a, float b) { return a + (b - a) * t; };
  return {lerp(minMouseSens, maxMouseSens), lerp(minTouchSens, maxTouchSens), lerp(minStickSens, maxStickSens)};
}

// The ranges have to be set before LoadSettings, since a slider shows the nearest position within
// its range: a speed of 7 would not fit a slider that still ended at 1. The handlers capture this,
// which is why their ids are kept for removal in OnDestroy.
void Settings::Start() {
  if (sensitivitySlider) {
    sensitivitySlider->minValue = SENSITIVITY_RANGE.min;
    sensitivitySlider->maxValue = SENSITIVITY_RANGE.max;
    _sensitivityHandler = sensitivitySlider->onValueChanged.Add([this](float v) { OnSensitivityChanged(v); });
  }
  if (adsSensSlider) {
    adsSensSlider->minValue = ADS_SENSITIVITY_RANGE.min;
    adsSensSlider->maxValue = ADS_SENSITIVITY_RANGE.max;
    _adsHandler = adsSensSlider->onValueChanged.Add([this](float v) { OnAdsSensitivityChanged(v); });
  }
  if (moveSpeedSlider) {
    moveSpeedSlider->minValue = MOVE_SPEED_RANGE.min;
    moveSpeedSlider->maxValue = MOVE_SPEED_RANGE.max;
    _speedHandler = moveSpeedSlider->onValueChanged.Add([this](float v) { OnSpeedChanged(v); });
  }
  if (crosshairDropdown)
    _colorHandler = crosshairDropdown->onValueChanged.Add([this](int i) { OnCrosshairColorChanged(i); });
  if (crosshairSizeSlider) {
    crosshairSizeSlider->minValue = CROSSHAIR_SIZE_RANGE.min;
    crosshairSizeSlider->maxValue = CROSSHAIR_SIZE_RANGE.max;
    _sizeHandler = crosshairSizeSlider->onValueChanged.Add([this](float v) { OnCrosshairSizeChanged(v); });
  }
  if (fireSideDropdown) _sideHandler = fireSideDropdown->onValueChanged.Add([this](int i) { OnFireSideChanged(i); });
  if (gyroToggle) _gyroHandler = gyroToggle->onValueChanged.Add([this](bool on) { OnGyroChanged(on); });
  if (gyroInvertXToggle)
    _invertXHandler = gyroInvertXToggle->onValueChanged.Add([this](bool on) { OnGyroInvertXChanged(on); });
  if (gyroInvertYToggle)
    _invertYHandler = gyroInvertYToggle->onValueChanged.Add([this](bool on) { OnGyroInvertYChanged(on); });
  // Without both components nothing is loaded here; the stored values are then first applied when
  // ToggleSettings opens the panel.
  if (characterLookScript && characterMoveScript) LoadSettings();
}

void Settings::OnEnable() {
  // An id of 0 means not subscribed. The test keeps a second enable from adding the handler twice,
  // and OnDisable sets the id back to 0 so that the next enable subscribes again.
  if (_focusHandler == 0)
    _focusHandler = engine::InputSystem::Get().focusChanged().Add([this](bool focused) { OnFocusChanged(focused); });
}

void Settings::OnDisable() {
  if (_focusHandler == 0) return;
  engine::InputSystem::Get().focusChanged().Remove(_focusHandler);
  _focusHandler = 0;
}

void Settings::OnDestroy() { RemoveControlHandlers(); }

// Control handlers stay from Start to destruction, so a disabled component still reacts to its
// controls, unlike the focus handler, which comes and goes with enabling. A control that outlived
// this object would otherwise call into freed memory.
void Settings::RemoveControlHandlers() {
  if (sensitivitySlider) sensitivitySlider->onValueChanged.Remove(_sensitivityHandler);
  if (adsSensSlider) adsSensSlider->onValueChanged.Remove(_adsHandler);
  if (moveSpeedSlider) moveSpeedSlider->onValueChanged.Remove(_speedHandler);
  if (crosshairDropdown) crosshairDropdown->onValueChanged.Remove(_colorHandler);
  if (crosshairSizeSlider) crosshairSizeSlider->onValueChanged.Remove(_sizeHandler);
  if (fireSideDropdown) fireSideDropdown->onValueChanged.Remove(_sideHandler);
  if (gyroToggle) gyroToggle->onValueChanged.Remove(_gyroHandler);
  if (gyroInvertXToggle) gyroInvertXToggle->onValueChanged.Remove(_invertXHandler);
  if (gyroInvertYToggle) gyroInvertYToggle->onValueChanged.Remove(_invertYHandler);
}

// Runs at the start and at each opening of the panel. The explicit handler calls also cover a
// control that is absent or already holds the stored value: neither raises an event, so the
// setting would not reach the game.
void Settings::LoadSettings() {
  // Putting a value into a control raises its handler when the value changes; the
  // explicit call with the stored value comes last, so the stored value itself is
  // what ends up applied and stored.
  const float master = ReadStoredSetting(MASTER_SENSITIVITY_KEY, DEFAULT_MASTER_SENSITIVITY, SENSITIVITY_RANGE.min,
                                         SENSITIVITY_RANGE.max);
  PutIntoSlider(sensitivitySlider, master);
  OnSensitivityChanged(master);

  const float ads = ReadStoredSetting(ADS_SENSITIVITY_KEY, DEFAULT_ADS_SENSITIVITY, ADS_SENSITIVITY_RANGE.min,
                                      ADS_SENSITIVITY_RANGE.max);
  PutIntoSlider(adsSensSlider, ads);
  OnAdsSensitivityChanged(ads);

  const float speed = ReadStoredSetting(MOVE_SPEED_KEY, DEFAULT_MOVE_SPEED, MOVE_SPEED_RANGE.min, MOVE_SPEED_RANGE.max);
  PutIntoSlider(moveSpeedSlider, speed);
  OnSpeedChanged(speed);

  // The upper bound is the last valid index, 5 for the six colours, and follows the table when
  // colours are added.
  const std::int32_t color = ReadStoredSetting(CROSSHAIR_COLOR_KEY, DEFAULT_CROSSHAIR_COLOR, 0,
                                               static_cast<std::int32_t>(CROSSHAIR_COLORS.size()) - 1);
  PutIntoDropdown(crosshairDropdown, color);
  OnCrosshairColorChanged(color);

  const float size =
      ReadStoredSetting(CROSSHAIR_SIZE_KEY, DEFAULT_CROSSHAIR_SIZE, CROSSHAIR_SIZE_RANGE.min, CROSSHAIR_SIZE_RANGE.max);
  PutIntoSlider(crosshairSizeSlider, size);
  OnCrosshairSizeChanged(size);

  // Read without a range check, as OnFireSideChanged accepts any number: a stored 3 shows the
  // right button and is written back as 3.
  const std::int32_t side = PlayerPrefs::GetInt(FIRE_BUTTON_SIDE_KEY, DEFAULT_FIRE_BUTTON_SIDE);
  PutIntoDropdown(fireSideDropdown, side);
  OnFireSideChanged(side);

  // The handler call also normalises the stored number: a 2 reads as off and is written back as 0.
  const bool gyro = StoredSwitch(GYRO_ENABLED_KEY);
  if (gyroToggle) gyroToggle->SetIsOn(gyro);
  OnGyroChanged(gyro);

  const bool invertX = StoredSwitch(GYRO_INVERT_X_KEY);
  if (gyroInvertXToggle) gyroInvertXToggle->SetIsOn(invertX);
  OnGyroInvertXChanged(invertX);

  const bool invertY = StoredSwitch(GYRO_INVERT_Y_KEY);
  if (gyroInvertYToggle) gyroInvertYToggle->SetIsOn(invertY);
  OnGyroInvertYChanged(invertY);
}

void Settings::OnSensitivityChanged(float value) {
  if (CharacterLook* look = characterLookScript.get()) {
    const Sensitivities s = MapSensitivity(value);
    look->mouseSensitivity = s.mouse;
    look->touchSensitivity = s.touch;
    look->stickSensitivity = s.stick;
    // Called after all three fields are set, so that the refresh works from the new values.
    look->RefreshSensitivity();
  }
  // The label reads the slider, not the argument, so LoadSettings has to move the slider before it
  // calls this handler.
  if (sensitivityValueText && sensitivitySlider)
    SetLabel(sensitivityValueText, sensitivitySlider->value(), SENSITIVITY_LABEL_DECIMALS);
  // What is stored is the slider position, not the mapped speeds. Changing the min and max fields
  // therefore changes the speed that an already stored position gives.
  PlayerPrefs::SetFloat(MASTER_SENSITIVITY_KEY, value);
}

void Settings::OnAdsSensitivityChanged(float value) {
  if (CharacterLook* look = characterLookScript.get()) {
    // Uses the same mapping as the normal look, so equal positions of the two sliders give equal
    // speeds.
    const Sensitivities s = MapSensitivity(value);
    look->adsMouseSensitivity = s.mouse;
    look->adsTouchSensitivity = s.touch;
    look->adsStickSensitivity = s.stick;
    look->UpdateSensitivityForAds();
  }
  SetLabel(adsSensValueText, value, SENSITIVITY_LABEL_DECIMALS);
  PlayerPrefs::SetFloat(ADS_SENSITIVITY_KEY, value);
}

void Settings::OnSpeedChanged(float value) {
  if (characterMoveScript) characterMoveScript->moveSpeed = value;
  SetLabel(moveValueText, value, 0);
  PlayerPrefs::SetFloat(MOVE_SPEED_KEY, value);
}

void Settings::OnCrosshairColorChanged(std::int32_t index) {
  if (!crosshairImage) return;  // nothing to colour: the choice is not stored either
  crosshairImage->color = CrosshairColor(index);
  // The index is stored as given, even when CrosshairColor fell back to the first colour;
  // LoadSettings checks the range when it reads it.
  PlayerPrefs::SetInt(CROSSHAIR_COLOR_KEY, index);
}

void Settings::OnCrosshairSizeChanged(float value) {
  if (crosshairImage)
    if (engine::RectTransform* rt = crosshairImage->rectTransform()) rt->localScale = {value, value};
  SetLabel(crosshairSizeValueText, value, 1);
  PlayerPrefs::SetFloat(CROSSHAIR_SIZE_KEY, value);
}

void Settings::OnFireSideChanged(std::int32_t index) {
  // The two conditions are opposites, so one button is shown and the other hidden, whatever the
  // index.
  Show(leftFireButtonObj, index == 0);
  Show(rightFireButtonObj, index != 0);
  PlayerPrefs::SetInt(FIRE_BUTTON_SIDE_KEY, index);
}

void Settings::OnGyroChanged(bool isEnabled) {
  if (characterLookScript) characterLookScript->enableGyro = isEnabled;
  PlayerPrefs::SetInt(GYRO_ENABLED_KEY, isEnabled ? 1 : 0);
}

void Settings::OnGyroInvertXChanged(bool isInverted) {
  if (characterLookScript) characterLookScript->gyroInvertX = isInverted;
  PlayerPrefs::SetInt(GYRO_INVERT_X_KEY, isInverted ? 1 : 0);
}

void Settings::OnGyroInvertYChanged(bool isInverted) {
  if (characterLookScript) characterLookScript->gyroInvertY = isInverted;
  PlayerPrefs::SetInt(GYRO_INVERT_Y_KEY, isInverted ? 1 : 0);
}

void Settings::ToggleSettings() {
  // Without a panel the flag must not flip, or the game would stop with nothing on screen to
  // resume it.
  if (!settingsPanel) return;
  _isMenuOpen = !_isMenuOpen;
  settingsPanel->SetActive(_isMenuOpen);
  if (_isMenuOpen) {
    LoadSettings();  // the controls show the stored values again
    engine::Time::SetTimeScale(0.0f);
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
    if (characterLookScript) characterLookScript->SetEnabled(false);
    if (characterMoveScript) characterMoveScript->SetEnabled(false);
    return;
  }
  // The pointer goes back to the view only while a session is being played: before
  // the start and on the results screen the player needs it for the buttons.
  if (Gamedatamanager::IsSessionPlaying()) {
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);
  }
  // Closing sets fixed values instead of restoring earlier ones: time runs at 1 and both
  // components are on, whatever their state was before the panel opened.
  engine::Time::SetTimeScale(1.0f);
  if (characterLookScript) characterLookScript->SetEnabled(true);
  if (characterMoveScript) characterMoveScript->SetEnabled(true);
}

// Showing the question changes nothing else; the session is dropped only once ConfirmLeave runs.
// If the question panel or the session object is absent, the player leaves directly.
void Settings::OnMainMenuClicked() {
  const Gamedatamanager* session = Gamedatamanager::Instance.get();
  if (leaveConfirmPanel && session && session->IsSessionUnderWay()) {
    leaveConfirmPanel->SetActive(true);
    return;
  }
  LeaveToMenu();
}

void Settings::ConfirmLeave() {
  // Hidden first because LeaveToMenu returns early when no menu scene is named, and the question
  // would then stay on screen.
  if (leaveConfirmPanel) leaveConfirmPanel->SetActive(false);
  LeaveToMenu();
}

void Settings::CancelLeave() {
  // Only the question goes away; the settings panel and the stopped time are left as they are.
  if (leaveConfirmPanel) leaveConfirmPanel->SetActive(false);
}

void Settings::LeaveToMenu() {
  // Tested before anything is changed, so that a session is not discarded when there is no scene
  // to go to.
  if (menuSceneName.empty()) return;
  // The session ends here without records or an upload; the menu frees the pointer.
  if (Gamedatamanager* session = Gamedatamanager::Instance.get()) session->DiscardSession();
  // Opening the panel set the time scale to 0, and this path skips the closing half of
  // ToggleSettings, so time has to be started again here before the menu loads.
  engine::Time::SetTimeScale(1.0f);
  engine::Cursor::SetLockState(engine::CursorLockMode::None);
  engine::Cursor::SetVisible(true);
  engine::SceneManager::LoadScene(menuSceneName);
}

// One press does one thing, from the topmost layer down: with a list open in the panel, the first
// press closes the list and the second closes the panel. The release of the key is ignored, or
// each stroke would toggle twice.
void Settings::OnCancel(const engine::InputValue& value) {
  if (!value.isPressed || DialogKeys::AnyOpen()) return;  // a dialog over the game takes the key
  if (engine::Dropdown::HideExpanded()) return;           // an open list closes first
  // The results screen offers no settings (its button is hidden there): Escape leaves
  // the results and their buttons alone, though it still closes a panel left open.
  const Gamedatamanager* session = Gamedatamanager::Instance.get();
  if (!_isMenuOpen && session && session->CurrentState() == Gamedatamanager::GameState::GameOver) return;
  ToggleSettings();
}

// An open panel is left alone, since toggling would close it and resume the game in the
// background. Regaining focus does nothing: the player closes the panel to go on.
void Settings::OnFocusChanged(bool hasFocus) {
  // Switching away in the middle of a session stops the game as Escape would.
  if (!hasFocus && !_isMenuOpen && Gamedatamanager::IsSessionPlaying()) ToggleSettings();
}

}  // namespace aimwell
