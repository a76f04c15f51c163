#pragma once
// Numbers as the screens show them: integers as plain decimal digits with a leading
// "-" when negative; fixed-point values ("F1", "F2") with exactly that many digits
// after the decimal separator of the current locale ("." in the C locale).
// Formatting never depends on printf's locale state: digits come from std::to_chars
// and the separator is put in explicitly.

#include <cstddef>
#include <string>
#include <string_view>

namespace aimwell {

/// A formatted number held in place, so a frame that shows one allocates nothing.
struct NumberText {
  // The longest fixed-point text: 39 integer digits of the largest float, a sign, the
  // separator and 9 decimals.
  static constexpr std::size_t CAPACITY = 64;
  char chars[CAPACITY];
  std::size_t length = 0;
  std::string_view view() const { return {chars, length}; }
  std::string str() const { return std::string(view()); }
};

/// The current C locale's decimal separator (the first character of it).
char CurrentDecimalSeparator();

NumberText IntText(long long value);
std::string FormatInt(long long value);
/// `value` rounded to `decimals` digits after the separator (0 to 9).
NumberText FixedText(float value, int decimals, char separator);
std::string FormatFixed(float value, int decimals, char separator);
std::string FormatFixed(float value, int decimals);
/// "F1" of the current locale.
inline NumberText F1Text(float value) { return FixedText(value, 1, CurrentDecimalSeparator()); }
inline std::string FormatF1(float value) { return FormatFixed(value, 1); }
/// "F2" of the current locale.
inline std::string FormatF2(float value) { return FormatFixed(value, 2); }

}  // namespace aimwell
