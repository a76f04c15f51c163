#pragma once
// Numbers as the screens show them: integers as plain decimal digits with a leading
// "-" when negative; fixed-point values ("F1", "F2") with exactly that many digits
// after the decimal separator of the current locale ("." in the C locale).
// Formatting never depends on printf's locale state: digits come from std::to_chars
// and the separator is put in explicitly.

#include <string>

namespace aimwell {

/// The current C locale's decimal separator (the first character of it).
char CurrentDecimalSeparator();

std::string FormatInt(long long value);
/// `value` rounded to `decimals` digits after the separator (0 to 9).
std::string FormatFixed(float value, int decimals, char separator);
std::string FormatFixed(float value, int decimals);
/// "F1" of the current locale.
inline std::string FormatF1(float value) { return FormatFixed(value, 1); }
/// "F2" of the current locale.
inline std::string FormatF2(float value) { return FormatFixed(value, 2); }

}  // namespace aimwell
