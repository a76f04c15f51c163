#pragma once
// UTF-8 for the whole engine: which bytes continue a character, how long the character
// is that a lead byte starts, whether a sequence is well-formed, and the next code point
// of a text. Text editing, typing and the fonts all read UTF-8 through these.

#include <cstddef>
#include <string_view>

namespace engine::utf8 {

/// Whether `c` continues a character (10xxxxxx) rather than starting one.
constexpr bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// The bytes of the character that starts with `lead`: 1 to 4, and 1 for a byte that
/// starts none (a continuation byte or one UTF-8 never uses).
constexpr std::size_t LengthFromLead(char lead) {
  const auto b = static_cast<unsigned char>(lead);
  return b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
}

/// Length of the well-formed UTF-8 sequence that starts at `at`, or 0 when it is
/// malformed (a stray continuation byte, a cut sequence, an overlong form, a surrogate,
/// a code point past U+10FFFF).
constexpr std::size_t SequenceLength(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) -> unsigned char {
    return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0;
  };
  // A continuation byte, within [low, high] where the lead narrows the second byte.
  const auto continuesIn = [](unsigned char b, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return b >= low && b <= high;
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continuesIn(byte(1)) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const bool second = lead == 0xE0   ? continuesIn(byte(1), 0xA0)
                        : lead == 0xED ? continuesIn(byte(1), 0x80, 0x9F)
                                       : continuesIn(byte(1));
    return second && continuesIn(byte(2)) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const bool second = lead == 0xF0   ? continuesIn(byte(1), 0x90)
                        : lead == 0xF4 ? continuesIn(byte(1), 0x80, 0x8F)
                                       : continuesIn(byte(1));
    return second && continuesIn(byte(2)) && continuesIn(byte(3)) ? 4 : 0;
  }
  return 0;
}

/// The code point that starts at `i`, advancing `i` past it. A malformed sequence
/// gives U+FFFD and advances one byte, so decoding always moves on.
constexpr char32_t Decode(std::string_view s, std::size_t& i) {
  const std::size_t length = SequenceLength(s, i);
  if (length == 0) {
    ++i;
    return U'\uFFFD';
  }
  const auto b0 = static_cast<unsigned char>(s[i]);
  // The lead's payload bits: 7, 5, 4 or 3 for one to four bytes.
  char32_t cp = length == 1 ? b0 : b0 & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
  i += length;
  return cp;
}

}  // namespace engine::utf8
