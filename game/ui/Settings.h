#pragma once
// Settings: the settings panel of the game scene and the owner of the player's
// preferences: look sensitivity, look sensitivity while aiming down sights, movement
// speed, crosshair colour and size, side of the on-screen fire button, gyroscope
// aiming and its two inversions. Each control's handler applies its value at once to
// the look and movement components, the crosshair and the fire buttons, and writes it
// to the preference store; the game scene applies the stored values at its start.
// Opening the panel stops the game (time scale 0; the session state is left alone),
// frees the pointer and turns off look and movement; closing resumes.
//
// Keys, all written here and read only here:
//   "MasterSensitivity" float 0.5, "AdsSensitivity" float 0.5, "MoveSpeed" float 5,
//   "CrosshairColor" int 0, "CrosshairSize" float 1, "FireButtonSide" int 0,
//   "GyroEnabled" / "GyroInvertX" / "GyroInvertY" int 0 (on only when exactly 1).

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace engine {
class Dropdown;
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace aimwell {

class CharacterLook;
class CharacterMovement;

class Settings : public engine::Component {
 public:
  static constexpr const char* MASTER_SENSITIVITY_KEY = "MasterSensitivity";
  static constexpr const char* ADS_SENSITIVITY_KEY = "AdsSensitivity";
  static constexpr const char* MOVE_SPEED_KEY = "MoveSpeed";
  static constexpr const char* CROSSHAIR_COLOR_KEY = "CrosshairColor";
  static constexpr const char* CROSSHAIR_SIZE_KEY = "CrosshairSize";
  static constexpr const char* FIRE_BUTTON_SIDE_KEY = "FireButtonSide";
  static constexpr const char* GYRO_ENABLED_KEY = "GyroEnabled";
  static constexpr const char* GYRO_INVERT_X_KEY = "GyroInvertX";
  static constexpr const char* GYRO_INVERT_Y_KEY = "GyroInvertY";

  /// Digits of the two sensitivity labels: enough that a low look speed does not read 0.0.
  static constexpr int SENSITIVITY_LABEL_DECIMALS = 3;
  static constexpr float DEFAULT_MASTER_SENSITIVITY = 0.5f;
  /// The default mouse range (degrees per count at slider positions 0 and 1).
  static constexpr float DEFAULT_MIN_MOUSE_SENS = 0.01f;
  static constexpr float DEFAULT_MAX_MOUSE_SENS = 0.5f;
  static constexpr float DEFAULT_ADS_SENSITIVITY = 0.5f;
  static constexpr float DEFAULT_MOVE_SPEED = 5.0f;
  static constexpr std::int32_t DEFAULT_CROSSHAIR_COLOR = 0;
  static constexpr float DEFAULT_CROSSHAIR_SIZE = 1.0f;
  static constexpr std::int32_t DEFAULT_FIRE_BUTTON_SIDE = 0;

  /// The ranges of the sliders; a stored value outside its slider's range (or not a
  /// finite number) is read as the default, with a warning.
  struct Range {
    float min, max;
  };
  /// Both sensitivity sliders run from position 0 to 1, so aiming reaches the same
  /// physical range as looking (a slow cm/360 at a high DPI included).
  static constexpr Range SENSITIVITY_RANGE{0.0f, 1.0f};
  static constexpr Range ADS_SENSITIVITY_RANGE = SENSITIVITY_RANGE;
  static constexpr Range MOVE_SPEED_RANGE{1.0f, 10.0f};
  static constexpr Range CROSSHAIR_SIZE_RANGE{0.5f, 2.0f};

  /// Crosshair colours by index: green, red, cyan, yellow, white, black; any other
  /// index is green.
  static constexpr std::array<engine::Color, 6> CROSSHAIR_COLORS{{{0.0f, 1.0f, 0.0f, 1.0f},
                                                                  {1.0f, 0.0f, 0.0f, 1.0f},
                                                                  {0.0f, 1.0f, 1.0f, 1.0f},
                                                                  {1.0f, 0.92156863f, 0.015686275f, 1.0f},
                                                                  {1.0f, 1.0f, 1.0f, 1.0f},
                                                                  {0.0f, 0.0f, 0.0f, 1.0f}}};
  static engine::Color CrosshairColor(std::int32_t index);

  // Scene values; every reference is optional (each handler skips what is absent).
  engine::Ref<engine::Slider> sensitivitySlider;  // master look sensitivity, 0 to 1
  engine::Ref<engine::Text> sensitivityValueText;
  engine::Ref<engine::Slider> adsSensSlider;  // look sensitivity while aiming, 0 to 1
  engine::Ref<engine::Text> adsSensValueText;
  engine::Ref<engine::Slider> moveSpeedSlider;  // 1 to 10
  engine::Ref<engine::Text> moveValueText;
  engine::Ref<engine::Image> crosshairImage;  // the HUD's crosshair, recoloured and scaled
  engine::Ref<engine::Dropdown> crosshairDropdown;
  engine::Ref<engine::Slider> crosshairSizeSlider;  // 0.5 to 2
  engine::Ref<engine::Text> crosshairSizeValueText;
  engine::Ref<CharacterLook> characterLookScript;
  engine::Ref<CharacterMovement> characterMoveScript;
  engine::Ref<engine::GameObject> settingsPanel;
  engine::Ref<engine::Dropdown> fireSideDropdown;  // index 0 left, any other right
  engine::Ref<engine::GameObject> leftFireButtonObj;
  engine::Ref<engine::GameObject> rightFireButtonObj;
  engine::Ref<engine::Toggle> gyroToggle;
  engine::Ref<engine::Toggle> gyroInvertXToggle;
  engine::Ref<engine::Toggle> gyroInvertYToggle;
  /// Asks "leave this session?" before a session under way is dropped; without it the
  /// panel's MAIN MENU leaves at once.
  engine::Ref<engine::GameObject> leaveConfirmPanel;
  std::string menuSceneName;  // where MAIN MENU goes; empty: the button does nothing
  // Sensitivity ranges: the value at slider position 0 and at position 1.
  float minMouseSens = DEFAULT_MIN_MOUSE_SENS;
  float maxMouseSens = DEFAULT_MAX_MOUSE_SENS;
  float minTouchSens = 0.01f;
  float maxTouchSens = 1.0f;
  float minStickSens = 50.0f;
  float maxStickSens = 300.0f;

  // Control handlers.
  void OnSensitivityChanged(float value);
  void OnAdsSensitivityChanged(float value);
  void OnSpeedChanged(float value);
  void OnCrosshairColorChanged(std::int32_t index);
  void OnCrosshairSizeChanged(float value);
  void OnFireSideChanged(std::int32_t index);
  void OnGyroChanged(bool isEnabled);
  void OnGyroInvertXChanged(bool isInverted);
  void OnGyroInvertYChanged(bool isInverted);
  /// Opens the panel when closed, closes it when open.
  void ToggleSettings();

  /// MAIN MENU: while a session is under way, asks first (leaveConfirmPanel);
  /// otherwise leaves at once.
  void OnMainMenuClicked();
  /// The confirmation's answers: drop the session and go to the menu, or stay.
  void ConfirmLeave();
  void CancelLeave();
  bool IsLeaveConfirmOpen() const { return leaveConfirmPanel && leaveConfirmPanel->activeSelf(); }

  /// The "Cancel" action (Escape): a press toggles the panel, except that it does not
  /// open it over the results of a finished session.
  void OnCancel(const engine::InputValue& value);

  bool IsMenuOpen() const { return _isMenuOpen; }

  /// The three look sensitivities (mouse, touch, stick) of slider position `p`.
  struct Sensitivities {
    float mouse;
    float touch;
    float stick;
  };
  Sensitivities MapSensitivity(float p) const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void LoadSettings();
  void OnFocusChanged(bool hasFocus);
  void RemoveControlHandlers();
  void LeaveToMenu();

  bool _isMenuOpen = false;
  engine::HandlerId _focusHandler = 0;
  // Handlers added to the controls, removed again if the controls outlive the panel.
  engine::HandlerId _sensitivityHandler = 0, _adsHandler = 0, _speedHandler = 0, _colorHandler = 0, _sizeHandler = 0,
                    _sideHandler = 0, _gyroHandler = 0, _invertXHandler = 0, _invertYHandler = 0;
};

}  // namespace aimwell
