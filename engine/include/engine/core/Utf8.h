#pragma once
// The two facts about UTF-8 that text editing needs: which bytes continue a character,
// and how long the character is that a lead byte starts.

#include <cstddef>

namespace engine::utf8 {

/// Whether `c` continues a character (10xxxxxx) rather than starting one.
constexpr bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// The bytes of the character that starts with `lead`: 1 to 4, and 1 for a byte that
/// starts none (a continuation byte or one UTF-8 never uses).
constexpr std::size_t LengthFromLead(char lead) {
  const auto b = static_cast<unsigned char>(lead);
  return b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
}

}  // namespace engine::utf8
