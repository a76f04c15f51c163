#include "game/ui/NumberFormat.h"

#include <charconv>
#include <clocale>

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

std::string FormatFixed(float value, int decimals, char separator) {
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc{}) return "NaN";
  std::string s(buf, r.ptr);
  if (separator != '.')
    for (char& c : s)
      if (c == '.') c = separator;
  return s;
}

std::string FormatFixed(float value, int decimals) { return FormatFixed(value, decimals, CurrentDecimalSeparator()); }

}  // namespace aimwell
