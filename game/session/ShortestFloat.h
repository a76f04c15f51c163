#pragma once
// A 32-bit float as the double a JSON writer should show: the double nearest to the
// float's shortest round-trip decimal, so 33.333336f is written as 33.333336 and
// 25.98f as 25.98, not as the widened 33.33333587646484 and 25.979999542236328.

#include <charconv>
#include <system_error>

namespace aimwell {

inline double ShortestFloat(float value) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double out = static_cast<double>(value);
  if (written.ec == std::errc{}) std::from_chars(text, written.ptr, out);
  return out;
}

}  // namespace aimwell
