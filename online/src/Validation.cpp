/*
 * Checks names, tokens, colors and text lengths. The name rules hand AllOf a maximum length and a
 * test for one character; nothing here allocates or keeps state.
 */
#include "online/Validation.h"

namespace aimwell::online {

namespace {

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

template <typename Allowed>
bool AllOf(std::string_view text, std::size_t maxLength, Allowed allowed) {
  // Empty text fails for each rule built on this function.
  if (text.empty() || text.size() > maxLength) return false;
  for (char c : text) {
    if (!allowed(c)) return false;
  }
  return true;
}

}  // namespace

bool IsValidBoardName(std::string_view name) {
  return AllOf(name, 64, [](char c) { return IsAlnum(c) || c == '_' || c == '-'; });
}

bool IsValidEventName(std::string_view name) {
  return AllOf(name, 64, [](char c) { return IsAlnum(c) || c == '_'; });
}

bool IsValidAdUnit(std::string_view unit) {
  return AllOf(unit, 128, [](char c) {
    return IsAlnum(c) || c == '_' || c == '.' || c == ':' || c == '/' || c == '~' || c == '-';
  });
}

bool IsWellFormedToken(std::string_view token) {
  // AllOf only sets an upper limit, so the exact length needs its own test.
  return token.size() == TOKEN_HEX_LENGTH &&
         AllOf(token, TOKEN_HEX_LENGTH, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::size_t CountCodePoints(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) {
    // Continuation bytes have the form 10xxxxxx and are skipped: é is C3 A9 and counts as one.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

bool IsColor(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return false;
  return AllOf(text.substr(1), 6,
               [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); });
}

}  // namespace aimwell::online
