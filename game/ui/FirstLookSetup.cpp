/*
 * Turns the answers of the first-start dialog into stored preferences. Save checks both fields
 * before it writes anything, converts the typed speed to degrees per count and stores the matching
 * slider position; Skip stores the defaults instead. Both write the master sensitivity key, whose
 * presence makes ShouldAsk return false from then on.
 */
#include "game/ui/FirstLookSetup.h"

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/player/AimUnits.h"
#include "game/ui/AimSettings.h"
#include "game/ui/Settings.h"

namespace aimwell {

using engine::PlayerPrefs;

bool FirstLookSetup::ShouldAsk() { return askOnFirstStart && !PlayerPrefs::HasKey(Settings::MASTER_SENSITIVITY_KEY); }

bool FirstLookSetup::Save() {
  double dpi = 0.0, value = 0.0;
  const bool dpiOk =
      dpiField && ParseTypedNumber(dpiField->text(), dpi) && dpi >= AimSettings::MIN_DPI && dpi <= AimSettings::MAX_DPI;
  if (!dpiOk) {
    if (notice) notice->text = "Mouse DPI: type a number from 50 to 64000";
    return false;
  }
  // Written as !(value > 0.0) so that a NaN is refused along with zero and negative numbers.
  if (!valueField || !ParseTypedNumber(valueField->text(), value) || !(value > 0.0)) {
    if (notice) notice->text = "Sensitivity: type a number above 0";
    return false;
  }
  const int unit = unitDropdown ? unitDropdown->value() : 0;
  const bool profile = unit >= 1 && unit <= static_cast<int>(aimunits::YAW_PROFILES.size());
  // Entry 0 of the dropdown is cm/360, so unit 1 means profile 0. The DPI affects only the cm/360
  // conversion; a profile's number is simply multiplied by its degrees per count.
  const double degreesPerCount =
      profile ? value * aimunits::YAW_PROFILES[static_cast<std::size_t>(unit - 1)].degreesPerCount
              : aimunits::Cm360(value, dpi);
  // The bounds must be the ones the sliders map with, or the stored position would give another
  // speed than the one typed.
  const aimunits::SliderFit fit =
      aimunits::SliderPositionFor(degreesPerCount, Settings::DEFAULT_MIN_MOUSE_SENS, Settings::DEFAULT_MAX_MOUSE_SENS,
                                  Settings::SENSITIVITY_RANGE.min, Settings::SENSITIVITY_RANGE.max);
  PlayerPrefs::SetFloat(Settings::MASTER_SENSITIVITY_KEY, fit.position);
  PlayerPrefs::SetFloat(Settings::ADS_SENSITIVITY_KEY, fit.position);
  PlayerPrefs::SetFloat(AimSettings::MOUSE_DPI_KEY, static_cast<float>(dpi));
  PlayerPrefs::SetInt(AimSettings::SENSITIVITY_UNIT_KEY, profile ? unit : 0);
  Close();
  return true;
}

void FirstLookSetup::Skip() {
  PlayerPrefs::SetFloat(Settings::MASTER_SENSITIVITY_KEY, Settings::DEFAULT_MASTER_SENSITIVITY);
  PlayerPrefs::SetFloat(Settings::ADS_SENSITIVITY_KEY, Settings::DEFAULT_ADS_SENSITIVITY);
  Close();
}

void FirstLookSetup::Close() {
  if (dialog) dialog->SetActive(false);
}

}  // namespace aimwell
