#pragma once
// AimSettings: the settings panel's aim-and-view page, beside the Settings component
// it builds on. It owns the player's physical aim settings and the sound volume:
//   "MouseDpi" float 800            the mouse's counts per inch
//   "SensitivityUnit" int 0         how sensitivities are typed: 0 cm/360, 1.. a yaw
//                                   profile of aimunits::YAW_PROFILES (the game's number)
//   "HorizontalFov" float ~91.49    degrees across the view (60 vertical at 16:9)
//   "MasterVolume" float 1          0 mutes
// and shows the render scale ("RenderScale", kept by game/settings/RenderScaleSetting):
// the 3D view's resolution in percent of the window's, applied at once.
// A typed sensitivity never is stored itself: it sets the master (or aiming) slider's
// position so that the slider's mapping gives that mouse sensitivity, and the slider's
// own key stays the one stored truth; touch and stick follow the slider. A value
// beyond the slider's range takes the nearest end and the notice line says so.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Dropdown;
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace aimwell {

class HorizontalFieldOfView;
class Settings;

class AimSettings : public engine::Component {
 public:
  static constexpr const char* MOUSE_DPI_KEY = "MouseDpi";
  static constexpr const char* SENSITIVITY_UNIT_KEY = "SensitivityUnit";
  static constexpr const char* HORIZONTAL_FOV_KEY = "HorizontalFov";
  static constexpr const char* MASTER_VOLUME_KEY = "MasterVolume";
  static constexpr float MIN_DPI = 50.0f;
  static constexpr float MAX_DPI = 64000.0f;
  static constexpr float MIN_HORIZONTAL_FOV = 60.0f;
  static constexpr float MAX_HORIZONTAL_FOV = 150.0f;
  static constexpr float DEFAULT_MASTER_VOLUME = 1.0f;
  /// The notice line while nothing needs saying.
  static constexpr const char* HINT = "Click a field, type a value and press Enter";

  engine::Ref<Settings> settings;                  // required: the sliders and their mapping
  engine::Ref<HorizontalFieldOfView> fieldOfView;  // optional
  /// The page of the controls below: shown again, it reads the stored values again.
  engine::Ref<engine::GameObject> page;
  engine::Ref<engine::InputField> dpiField;    // optional controls from here on
  engine::Ref<engine::Dropdown> unitDropdown;  // 0 cm/360, then the yaw profiles
  engine::Ref<engine::InputField> lookField;   // in the chosen unit
  engine::Ref<engine::Text> lookReadout;       // degrees per count and cm/360
  engine::Ref<engine::InputField> aimingField;
  engine::Ref<engine::Text> aimingReadout;
  engine::Ref<engine::Text> notice;  // what a typed value did
  engine::Ref<engine::InputField> fovField;
  engine::Ref<engine::Text> fovReadout;  // the vertical equivalent
  engine::Ref<engine::Slider> volumeSlider;
  engine::Ref<engine::Text> volumeValueText;
  engine::Ref<engine::Slider> renderScaleSlider;  // whole percent, 50 to 100
  engine::Ref<engine::Text> renderScaleValueText;

  // Handlers of the page's controls.
  void OnDpiEntered(const std::string& text);
  void OnUnitChanged(std::int32_t index);
  void OnLookEntered(const std::string& text);
  void OnAimingEntered(const std::string& text);
  void OnFovEntered(const std::string& text);
  void OnVolumeChanged(float value);
  void OnRenderScaleChanged(float percent);

  /// Sets the master (aiming) slider so that the mouse turns `degreesPerCount` per
  /// count; returns false when the value lay beyond the slider's range (it then takes
  /// the nearest end).
  bool SetLookDegreesPerCount(double degreesPerCount);
  bool SetAimingDegreesPerCount(double degreesPerCount);
  /// The mouse sensitivity (degrees per count) of the stored master and aiming positions.
  double LookDegreesPerCount() const;
  double AimingDegreesPerCount() const;
  float dpi() const { return _dpi; }
  void SetDpi(float dpi);
  void SetHorizontalFov(float degrees);
  float horizontalFov() const { return _horizontalFov; }
  std::int32_t unit() const { return _unit; }

  /// Reads the stored values and applies them (also when the page is shown again).
  void LoadAimSettings();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool SetSlider(bool aiming, double degreesPerCount);
  /// The degrees per count a typed value means in the chosen unit; 0 when not a number above 0.
  double DegreesPerCountOf(const std::string& text) const;
  std::string InUnit(double degreesPerCount) const;
  std::string Readout(double degreesPerCount) const;
  void Refresh();
  void SetNotice(const std::string& text, bool warning);
  /// The stored render scale in its value label.
  void ShowRenderScale();

  float _dpi = 800.0f;
  std::int32_t _unit = 0;
  float _horizontalFov = 0.0f;
  bool _started = false;
  bool _pageShown = false;
  engine::HandlerId _masterHandler = 0, _aimingHandler = 0;
};

/// A typed decimal number ("." or "," as the separator); false when it is not one.
bool ParseTypedNumber(const std::string& text, double& value);

}  // namespace aimwell
