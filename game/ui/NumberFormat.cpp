#include "game/ui/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstring>

namespace aimwell {

char CurrentDecimalSeparator() {
  const std::lconv* lc = std::localeconv();
  if (lc && lc->decimal_point && lc->decimal_point[0] != '\0') return lc->decimal_point[0];
  return '.';
}

NumberText IntText(long long value) {
  NumberText out;
  auto r = std::to_chars(out.chars, out.chars + NumberText::CAPACITY, value);
  out.length = static_cast<std::size_t>(r.ptr - out.chars);
  return out;
}

std::string FormatInt(long long value) { return IntText(value).str(); }

namespace {
// Adds one unit in the last digit of a decimal text ("-0.2" -> "-0.3", "9.9" ->
// "10.0"), carrying through the digits and keeping sign and point in place. The
// text has room for one more character.
void IncrementLastDigit(NumberText& t) {
  for (std::size_t i = t.length; i-- > 0;) {
    char& c = t.chars[i];
    if (c == '.' || c == '-') continue;
    if (c != '9') {
      ++c;
      return;
    }
    c = '0';
  }
  const std::size_t at = t.chars[0] == '-' ? 1 : 0;
  std::memmove(t.chars + at + 1, t.chars + at, t.length - at);
  t.chars[at] = '1';
  ++t.length;
}
}  // namespace

NumberText FixedText(float value, int decimals, char separator) {
  NumberText out;
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  // The value's exact decimal expansion (a float has at most 149 fraction digits).
  char exact[256];
  auto r = std::to_chars(exact, exact + sizeof exact, value, std::chars_format::fixed, 150);
  const std::string_view s(exact, r.ec == std::errc{} ? static_cast<std::size_t>(r.ptr - exact) : 0);
  const std::size_t point = s.find('.');
  if (point == std::string_view::npos) {
    // Infinity and NaN have no digits to round: shown as the conversion spells them.
    out.length = std::min(s.size(), NumberText::CAPACITY);
    s.copy(out.chars, out.length);
    return out;
  }
  // A value exactly halfway between two shown values rounds away from zero, as the
  // usual fixed-point format does ("0.25" shows "0.3"); anything else is rounded to
  // the nearer one.
  const std::size_t cut = point + 1 + static_cast<std::size_t>(decimals);
  const bool tie = s[cut] == '5' && s.find_first_not_of('0', cut + 1) == std::string_view::npos;
  if (tie) {
    out.length = decimals == 0 ? point : cut;
    s.copy(out.chars, out.length);
    IncrementLastDigit(out);
  } else {
    auto rounded =
        std::to_chars(out.chars, out.chars + NumberText::CAPACITY - 1, value, std::chars_format::fixed, decimals);
    out.length = static_cast<std::size_t>(rounded.ptr - out.chars);
  }
  if (separator != '.')
    for (std::size_t i = 0; i < out.length; ++i)
      if (out.chars[i] == '.') out.chars[i] = separator;
  return out;
}

std::string FormatFixed(float value, int decimals, char separator) {
  return FixedText(value, decimals, separator).str();
}

std::string FormatFixed(float value, int decimals) { return FormatFixed(value, decimals, CurrentDecimalSeparator()); }

}  // namespace aimwell
