#pragma once
// Reading a stored setting: a value is used only when it is one the setting's control
// could have given (a finite number within the control's range, an index among its
// options). Anything else (edited by hand, written by a broken build, of another type)
// gives the setting's default and a warning that names the key, so a NaN sensitivity
// or an infinite speed never reaches the game. An absent key gives the default quietly.

#include <cstdint>

namespace aimwell {

float ReadStoredSetting(const char* key, float defaultValue, float min, float max);
std::int32_t ReadStoredSetting(const char* key, std::int32_t defaultValue, std::int32_t min, std::int32_t max);

}  // namespace aimwell
