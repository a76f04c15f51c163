/*
 * Builds an escaped copy byte by byte; a newline, for example, comes out as \x0a.
 */
#include "LogText.h"

namespace aimwell::server {

std::string EscapeForLog(std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // As a signed char, 0x80 and above would give a negative index into HEX.
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f || c == '\\') {
      out += "\\x";
      out += HEX[byte >> 4];
      out += HEX[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace aimwell::server
