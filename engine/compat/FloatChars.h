#pragma once
// Floating-point text in std::to_chars / std::from_chars form, written on the C library
// (snprintf, strtod, strtof): the web build's <charconv> (std/charconv) forwards its
// floating-point overloads here, because emscripten's libc++ 13 has none. The native
// tests compare every function with the standard library's own.
//
// ToCharsShortest: the fewest significant digits that read back as the same value
// (as a float when asFloat), in fixed or scientific notation, whichever is shorter
// (fixed on a tie), as std::to_chars(first, last, value) writes.
// ToCharsPrecision: printf's %.Nf, %.Ne or %.Ng (format 'f', 'e' or 'g').
// FromChars: the general format std::from_chars reads: an optional '-', then digits
// with an optional point and exponent, or inf, infinity, nan, nan(chars); no leading
// blanks and no '+'. Out of range is reported with the end of the number.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace aimwell_compat {

struct CharsResult {
  char* ptr;
  bool ok;
};
struct ParseResult {
  const char* ptr;
  bool ok;
  bool outOfRange;
};

inline CharsResult CopyOut(char* first, char* last, const char* text, std::size_t length) {
  if (static_cast<std::size_t>(last - first) < length) return {last, false};
  std::memcpy(first, text, length);
  return {first + length, true};
}

inline CharsResult ToCharsShortest(char* first, char* last, double value, bool asFloat) {
  const char* sign = std::signbit(value) ? "-" : "";
  std::string out;
  if (std::isnan(value)) {
    out = std::string(sign) + "nan";
  } else if (std::isinf(value)) {
    out = std::string(sign) + "inf";
  } else if (value == 0.0) {
    out = std::string(sign) + "0";
  } else {
    char buf[64];
    const int maxDigits = asFloat ? 9 : 17;
    for (int digits = 1; digits <= maxDigits; ++digits) {
      std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
      const bool same = asFloat ? std::strtof(buf, nullptr) == static_cast<float>(std::fabs(value))
                                : std::strtod(buf, nullptr) == std::fabs(value);
      if (same) break;
    }
    // buf is "d.ddde+XX" (or "de+XX"): its digits and exponent.
    std::string mantissa;
    const char* p = buf;
    for (; *p != 'e'; ++p)
      if (*p != '.') mantissa += *p;
    const int exponent = std::atoi(p + 1);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const int n = static_cast<int>(mantissa.size());

    std::string scientific = mantissa.substr(0, 1);
    if (n > 1) scientific += "." + mantissa.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += exp;

    std::string fixed;
    if (exponent >= n - 1)
      fixed = mantissa + std::string(static_cast<std::size_t>(exponent - (n - 1)), '0');
    else if (exponent >= 0)
      fixed = mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
              mantissa.substr(static_cast<std::size_t>(exponent + 1));
    else
      fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    out = sign + (fixed.size() <= scientific.size() ? fixed : scientific);
  }
  return CopyOut(first, last, out.data(), out.size());
}

inline CharsResult ToCharsPrecision(char* first, char* last, double value, char format, int precision) {
  const char pattern[] = {'%', '.', '*', format, '\0'};
  if (precision < 0) precision = 6;
  const int length = std::snprintf(nullptr, 0, pattern, precision, value);
  if (length < 0) return {last, false};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, precision, value);
  return CopyOut(first, last, text.data(), static_cast<std::size_t>(length));
}

inline bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || (*p | 0x20) != *word) return false;
  return true;
}

inline ParseResult FromChars(const char* first, const char* last, double& value, bool asFloat = false) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* end = nullptr;
  if (StartsWithNoCase(p, last, "inf")) {
    end = StartsWithNoCase(p, last, "infinity") ? p + 8 : p + 3;
  } else if (StartsWithNoCase(p, last, "nan")) {
    end = p + 3;
    if (end != last && *end == '(') {
      const char* q = end + 1;
      while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q != last && *q == ')') end = q + 1;
    }
  } else {
    const char* q = p;
    bool digits = false;
    while (q != last && *q >= '0' && *q <= '9') ++q, digits = true;
    if (q != last && *q == '.') {
      ++q;
      while (q != last && *q >= '0' && *q <= '9') ++q, digits = true;
    }
    if (!digits) return {first, false, false};
    end = q;
    if (q != last && (*q == 'e' || *q == 'E')) {
      const char* e = q + 1;
      if (e != last && (*e == '+' || *e == '-')) ++e;
      if (e != last && *e >= '0' && *e <= '9') {
        while (e != last && *e >= '0' && *e <= '9') ++e;
        end = e;
      }
    }
  }
  const std::string text(first, end);
  errno = 0;
  const double parsed =
      asFloat ? static_cast<double>(std::strtof(text.c_str(), nullptr)) : std::strtod(text.c_str(), nullptr);
  // The C library also reports a subnormal result as out of range; only an overflow,
  // or an underflow to zero, is one.
  if (errno == ERANGE && (parsed == 0.0 || std::isinf(parsed))) return {end, false, true};
  value = parsed;
  return {end, true, false};
}

}  // namespace aimwell_compat
