/*
 * Connects the aim settings page to the stored values and to the parts of the game that use them.
 * A value entered on the page goes through a handler that checks it, applies it, stores it and
 * updates the display. Sensitivity is not kept here: it is read from the stored slider positions
 * of Settings and converted to degrees per mouse count, the common measure between units. Refresh
 * is the meeting point that rewrites the fields and readouts and publishes the session setup.
 */
#include "game/ui/AimSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/AimUnits.h"
#include "game/player/HorizontalFieldOfView.h"
#include "game/session/SessionSetup.h"
#include "game/settings/RenderScaleSetting.h"
#include "game/settings/StoredSetting.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/Settings.h"
#include "game/ui/UiStyle.h"

namespace aimwell {

using engine::PlayerPrefs;

namespace {

std::string Fixed(double value, int decimals) { return FormatFixed(static_cast<float>(value), decimals); }

}  // namespace

bool ParseTypedNumber(const std::string& text, double& value) {
  std::string s = text;
  // A decimal comma is accepted: "0,5" reads as 0.5, while "1,000.5" becomes "1.000.5" and is
  // refused below.
  std::replace(s.begin(), s.end(), ',', '.');
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const auto last = s.find_last_not_of(' ');
  const char* begin = s.data() + first;
  const char* end = s.data() + last + 1;
  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(begin, end, v);
  // from_chars stops at the first character it cannot use, so the ptr test refuses "800dpi"; it
  // also accepts "inf" and "nan", which isfinite refuses. On failure value is left untouched.
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
  value = v;
  return true;
}

void AimSettings::Start() {
  if (dpiField) dpiField->onEndEdit.Add([this](const std::string& t) { OnDpiEntered(t); });
  if (unitDropdown) unitDropdown->onValueChanged.Add([this](int i) { OnUnitChanged(i); });
  if (lookField) lookField->onEndEdit.Add([this](const std::string& t) { OnLookEntered(t); });
  if (aimingField) aimingField->onEndEdit.Add([this](const std::string& t) { OnAimingEntered(t); });
  if (fovField) fovField->onEndEdit.Add([this](const std::string& t) { OnFovEntered(t); });
  if (volumeSlider) {
    volumeSlider->minValue = 0.0f;
    volumeSlider->maxValue = 1.0f;
    volumeSlider->onValueChanged.Add([this](float v) { OnVolumeChanged(v); });
  }
  if (renderScaleSlider) {
    renderScaleSlider->minValue = static_cast<float>(MIN_RENDER_SCALE_PERCENT);
    renderScaleSlider->maxValue = static_cast<float>(MAX_RENDER_SCALE_PERCENT);
    renderScaleSlider->wholeNumbers = true;
    renderScaleSlider->onValueChanged.Add([this](float v) { OnRenderScaleChanged(v); });
  }
  // Dragging the controls page's sliders changes the sensitivity too: the readouts follow.
  if (settings && settings->sensitivitySlider)
    _masterHandler = settings->sensitivitySlider->onValueChanged.Add([this](float) { Refresh(); });
  if (settings && settings->adsSensSlider)
    _aimingHandler = settings->adsSensSlider->onValueChanged.Add([this](float) { Refresh(); });
  // Must come before the load, since Refresh does nothing until it is set.
  _started = true;
  LoadAimSettings();
}

void AimSettings::Update() {
  const bool shown = page && page->activeInHierarchy();
  // Loads only on the frame the page appears, which picks up values stored while it was hidden and
  // clears an old notice.
  if (shown && !_pageShown) LoadAimSettings();
  _pageShown = shown;
}

void AimSettings::OnDestroy() {
  SetCurrentSessionSetup(std::nullopt);
  // These sliders belong to Settings, and the handlers added to them capture this; left in place,
  // a later drag would call into a destroyed object.
  if (settings && settings->sensitivitySlider) settings->sensitivitySlider->onValueChanged.Remove(_masterHandler);
  if (settings && settings->adsSensSlider) settings->adsSensSlider->onValueChanged.Remove(_aimingHandler);
}

void AimSettings::LoadAimSettings() {
  SetDpi(ReadStoredSetting(MOUSE_DPI_KEY, aimunits::DEFAULT_DPI, MIN_DPI, MAX_DPI));
  // 0 means cm/360 and 1 to size() select a yaw profile, so with 3 profiles the inclusive upper
  // limit is 3, not 2.
  _unit = ReadStoredSetting(SENSITIVITY_UNIT_KEY, 0, 0, static_cast<std::int32_t>(aimunits::YAW_PROFILES.size()));
  if (unitDropdown) {
    unitDropdown->SetValueWithoutNotify(_unit);
    unitDropdown->RefreshShownValue();
  }
  SetHorizontalFov(
      ReadStoredSetting(HORIZONTAL_FOV_KEY, aimunits::DefaultHorizontalFov(), MIN_HORIZONTAL_FOV, MAX_HORIZONTAL_FOV));
  const float volume = ReadStoredSetting(MASTER_VOLUME_KEY, DEFAULT_MASTER_VOLUME, 0.0f, 1.0f);
  if (volumeSlider) volumeSlider->SetValueWithoutNotify(volume);
  OnVolumeChanged(volume);
  if (renderScaleSlider) renderScaleSlider->SetValueWithoutNotify(static_cast<float>(StoredRenderScalePercent()));
  ShowRenderScale();
  SetNotice("", false);
  Refresh();
}

void AimSettings::SetDpi(float dpi) {
  // NaN would pass through clamp unchanged, so it is replaced first. Infinity also becomes the
  // default, not MAX_DPI.
  _dpi = std::clamp(std::isfinite(dpi) ? dpi : aimunits::DEFAULT_DPI, MIN_DPI, MAX_DPI);
  PlayerPrefs::SetFloat(MOUSE_DPI_KEY, _dpi);
  Refresh();
}

void AimSettings::SetHorizontalFov(float degrees) {
  _horizontalFov = std::clamp(std::isfinite(degrees) ? degrees : aimunits::DefaultHorizontalFov(), MIN_HORIZONTAL_FOV,
                              MAX_HORIZONTAL_FOV);
  if (fieldOfView) fieldOfView->horizontalFov = _horizontalFov;
  PlayerPrefs::SetFloat(HORIZONTAL_FOV_KEY, _horizontalFov);
  Refresh();
}

// Reads the stored position, not the slider, so a new position must be stored before this is
// called. Without settings the result is 0.
double AimSettings::LookDegreesPerCount() const {
  if (!settings) return 0.0;
  return settings
      ->MapSensitivity(ReadStoredSetting(Settings::MASTER_SENSITIVITY_KEY, Settings::DEFAULT_MASTER_SENSITIVITY,
                                         Settings::SENSITIVITY_RANGE.min, Settings::SENSITIVITY_RANGE.max))
      .mouse;
}

double AimSettings::AimingDegreesPerCount() const {
  if (!settings) return 0.0;
  return settings
      ->MapSensitivity(ReadStoredSetting(Settings::ADS_SENSITIVITY_KEY, Settings::DEFAULT_ADS_SENSITIVITY,
                                         Settings::ADS_SENSITIVITY_RANGE.min, Settings::ADS_SENSITIVITY_RANGE.max))
      .mouse;
}

bool AimSettings::SetLookDegreesPerCount(double degreesPerCount) { return SetSlider(false, degreesPerCount); }
bool AimSettings::SetAimingDegreesPerCount(double degreesPerCount) { return SetSlider(true, degreesPerCount); }

bool AimSettings::SetSlider(bool aiming, double degreesPerCount) {
  if (!settings) return false;
  Settings& s = *settings;
  const aimunits::SliderFit fit =
      aimunits::SliderPositionFor(degreesPerCount, s.minMouseSens, s.maxMouseSens, Settings::SENSITIVITY_RANGE.min,
                                  Settings::SENSITIVITY_RANGE.max);
  // The slider shows the position; the handler, called with it, applies and stores it.
  if (aiming) {
    // Setting the slider silently and calling the handler directly applies the value once, and
    // works without a slider too.
    if (s.adsSensSlider) s.adsSensSlider->SetValueWithoutNotify(fit.position);
    s.OnAdsSensitivityChanged(fit.position);
  } else {
    if (s.sensitivitySlider) s.sensitivitySlider->SetValueWithoutNotify(fit.position);
    s.OnSensitivityChanged(fit.position);
  }
  Refresh();
  return !fit.clamped;
}

double AimSettings::DegreesPerCountOf(const std::string& text) const {
  double v = 0.0;
  // 0 is free to mean failure, because a valid entry is above 0; the callers test for it.
  if (!ParseTypedNumber(text, v) || !(v > 0.0)) return 0.0;
  // Cm360 is its own inverse at a fixed DPI: 0.05 degrees at 800 DPI is 7200 counts, 9 inches or
  // 22.86 cm, and 22.86 gives 0.05 back.
  if (_unit == 0) return aimunits::Cm360(v, _dpi);  // a cm/360 gives degrees per count
  return v * aimunits::YAW_PROFILES[static_cast<std::size_t>(_unit - 1)].degreesPerCount;
}

std::string AimSettings::InUnit(double degreesPerCount) const {
  if (_unit == 0) return Fixed(aimunits::Cm360(degreesPerCount, _dpi), 2);
  // Undoes DegreesPerCountOf: with a profile of 0.02, 0.04 degrees per count shows as 2.000.
  return Fixed(degreesPerCount / aimunits::YAW_PROFILES[static_cast<std::size_t>(_unit - 1)].degreesPerCount, 3);
}

std::string AimSettings::Readout(double degreesPerCount) const {
  // The two escaped bytes are the degree sign in UTF-8. A hex escape absorbs any hex digits that
  // follow it, so the next character must not be one.
  return Fixed(degreesPerCount, 4) + "\xC2\xB0/count  " + Fixed(aimunits::Cm360(degreesPerCount, _dpi), 2) + " cm/360";
}

void AimSettings::OnDpiEntered(const std::string& text) {
  double v = 0.0;
  if (!ParseTypedNumber(text, v) || !(v > 0.0)) {
    SetNotice("DPI: type a number above 0", true);
    Refresh();
    return;
  }
  const float wanted = static_cast<float>(v);
  SetDpi(wanted);
  // Both sides are floats, so they differ only if SetDpi limited the value; against the double v,
  // 800.1 would look changed by rounding alone.
  if (_dpi != wanted)
    SetNotice("DPI: beyond " + Fixed(MIN_DPI, 0) + " to " + Fixed(MAX_DPI, 0) + ", set to " + Fixed(_dpi, 0), true);
  else
    SetNotice("", false);
}

// Only the way sensitivity is shown and typed changes; the sensitivity itself stays.
void AimSettings::OnUnitChanged(std::int32_t index) {
  _unit = std::clamp(index, 0, static_cast<std::int32_t>(aimunits::YAW_PROFILES.size()));
  PlayerPrefs::SetInt(SENSITIVITY_UNIT_KEY, _unit);
  Refresh();
}

void AimSettings::OnLookEntered(const std::string& text) {
  const double d = DegreesPerCountOf(text);
  if (d <= 0.0) {
    SetNotice("Look: type a number above 0", true);
    Refresh();
    return;
  }
  // When the value is limited, the notice reads the sensitivity back, so it shows what was set and
  // not what was typed.
  if (SetLookDegreesPerCount(d))
    SetNotice("", false);
  else
    SetNotice("Look: beyond the slider, set to its end (" + Fixed(aimunits::Cm360(LookDegreesPerCount(), _dpi), 2) +
                  " cm/360)",
              true);
}

void AimSettings::OnAimingEntered(const std::string& text) {
  const double d = DegreesPerCountOf(text);
  if (d <= 0.0) {
    SetNotice("Aiming: type a number above 0", true);
    Refresh();
    return;
  }
  if (SetAimingDegreesPerCount(d))
    SetNotice("", false);
  else
    SetNotice("Aiming: beyond the slider, set to its end (" + Fixed(aimunits::Cm360(AimingDegreesPerCount(), _dpi), 2) +
                  " cm/360)",
              true);
}

void AimSettings::OnFovEntered(const std::string& text) {
  double v = 0.0;
  if (!ParseTypedNumber(text, v)) {
    SetNotice("Field of view: type a number", true);
    Refresh();
    return;
  }
  const float wanted = static_cast<float>(v);
  // Zero and negative numbers are not refused as they are for DPI; limiting brings them into range
  // and the notice says so.
  SetHorizontalFov(wanted);
  if (_horizontalFov != wanted)
    SetNotice("Field of view: beyond " + Fixed(MIN_HORIZONTAL_FOV, 0) + " to " + Fixed(MAX_HORIZONTAL_FOV, 0) +
                  ", set to " + Fixed(_horizontalFov, 1),
              true);
  else
    SetNotice("", false);
}

void AimSettings::OnVolumeChanged(float value) {
  const float v = std::clamp(value, 0.0f, 1.0f);
  engine::AudioSystem::Get().SetMasterVolume(v);
  // The label is rounded but the stored value is not: 0.456 shows as 46% and stays 0.456.
  if (volumeValueText) volumeValueText->text = Fixed(std::round(v * 100.0f), 0) + "%";
  PlayerPrefs::SetFloat(MASTER_VOLUME_KEY, v);
}

void AimSettings::OnRenderScaleChanged(float percent) {
  // lround has no usable result for NaN or infinity, so 100 is used for them; 74.6 becomes 75.
  SetRenderScalePercent(static_cast<int>(std::lround(std::isfinite(percent) ? percent : 100.0f)));
  ShowRenderScale();
}

void AimSettings::ShowRenderScale() {
  if (renderScaleValueText) renderScaleValueText->text = Fixed(StoredRenderScalePercent(), 0) + "%";
}

void AimSettings::Refresh() {
  if (!_started) return;
  SetCurrentSessionSetup(
      SessionSetup{static_cast<float>(aimunits::Cm360(LookDegreesPerCount(), _dpi)), _horizontalFov, _dpi});
  // Fields being edited keep what the player has typed so far; the others are set without
  // notifying, so no handler is run from here.
  if (dpiField && !dpiField->isFocused()) dpiField->SetTextWithoutNotify(Fixed(_dpi, 0));
  const double look = LookDegreesPerCount();
  const double aiming = AimingDegreesPerCount();
  if (lookField && !lookField->isFocused()) lookField->SetTextWithoutNotify(InUnit(look));
  if (aimingField && !aimingField->isFocused()) aimingField->SetTextWithoutNotify(InUnit(aiming));
  if (lookReadout) lookReadout->text = Readout(look);
  if (aimingReadout) aimingReadout->text = Readout(aiming);
  if (fovField && !fovField->isFocused()) fovField->SetTextWithoutNotify(Fixed(_horizontalFov, 1));
  if (fovReadout) {
    // Until an aspect has been applied, 16:9 is assumed; 90 degrees across then reads as 58.7
    // vertical.
    const float aspect =
        fieldOfView && fieldOfView->appliedAspect() > 0.0f ? fieldOfView->appliedAspect() : 16.0f / 9.0f;
    fovReadout->text = Fixed(aimunits::VerticalFov(_horizontalFov, aspect), 1) + "\xC2\xB0 vertical";
  }
}

void AimSettings::SetNotice(const std::string& text, bool warning) {
  if (!notice) return;
  // Empty text brings back HINT, so clearing a warning leaves the hint in its place.
  notice->text = text.empty() ? std::string(HINT) : text;
  notice->color = warning ? style::WARNING : style::TEXT_DIM;
}

}  // namespace aimwell
