#include "game/ui/NumberFormat.h"

#include <charconv>
#include <clocale>
#include <string_view>

namespace aimwell {

char CurrentDecimalSeparator() {
  const std::lconv* lc = std::localeconv();
  if (lc && lc->decimal_point && lc->decimal_point[0] != '\0') return lc->decimal_point[0];
  return '.';
}

std::string FormatInt(long long value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

namespace {
// Adds one unit in the last digit of a decimal string ("-0.2" -> "-0.3", "9.9" ->
// "10.0"), carrying through the digits and keeping sign and point in place.
std::string IncrementLastDigit(std::string s) {
  for (std::size_t i = s.size(); i-- > 0;) {
    char& c = s[i];
    if (c == '.' || c == '-') continue;
    if (c != '9') {
      ++c;
      return s;
    }
    c = '0';
  }
  s.insert(s[0] == '-' ? 1 : 0, 1, '1');
  return s;
}
}  // namespace

std::string FormatFixed(float value, int decimals, char separator) {
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  // The value's exact decimal expansion (a float has at most 149 fraction digits).
  char exact[256];
  auto r = std::to_chars(exact, exact + sizeof exact, value, std::chars_format::fixed, 150);
  if (r.ec != std::errc{}) return "NaN";
  // Read in place: the expansion is longer than a short string, and the HUD formats
  // every frame without touching the heap.
  const std::string_view s(exact, static_cast<std::size_t>(r.ptr - exact));
  const std::size_t point = s.find('.');
  // A value exactly halfway between two shown values rounds away from zero, as the
  // usual fixed-point format does ("0.25" shows "0.3"); anything else is rounded to
  // the nearer one.
  const std::size_t cut = point + 1 + static_cast<std::size_t>(decimals);
  const bool tie = s[cut] == '5' && s.find_first_not_of('0', cut + 1) == std::string_view::npos;
  std::string shown(s.substr(0, decimals == 0 ? point : cut));
  if (tie) {
    shown = IncrementLastDigit(shown);
  } else {
    char buf[64];
    auto rounded = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    shown.assign(buf, rounded.ptr);
  }
  if (separator != '.')
    for (char& c : shown)
      if (c == '.') c = separator;
  return shown;
}

std::string FormatFixed(float value, int decimals) { return FormatFixed(value, decimals, CurrentDecimalSeparator()); }

}  // namespace aimwell
