#pragma once
// The rules of the protocol's names and texts, checked by the server at the top of each
// handler and by the game's clients before they send.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace aimwell::online {

inline constexpr std::size_t TOKEN_HEX_LENGTH = 64;      // 32 random bytes
inline constexpr std::size_t PLAYER_ID_HEX_LENGTH = 32;  // 16 random bytes
inline constexpr std::size_t MAX_EVENT_PARAMS = 16;
inline constexpr std::size_t MAX_PARAM_TEXT = 256;  // code points
inline constexpr std::size_t MAX_COMMENT = 1000;    // code points
inline constexpr int MIN_STARS = 1;
inline constexpr int MAX_STARS = 5;
inline constexpr int64_t DEFAULT_PAGE_LIMIT = 10;
inline constexpr int64_t MAX_PAGE_LIMIT = 100;

// [A-Za-z0-9_-]{1,64}
bool IsValidBoardName(std::string_view name);
// [A-Za-z0-9_]{1,64}: analytics event names and parameter names.
bool IsValidEventName(std::string_view name);
// [A-Za-z0-9_.:/~-]{1,128}: advertising unit identifiers.
bool IsValidAdUnit(std::string_view unit);
// Exactly TOKEN_HEX_LENGTH lowercase hex digits.
bool IsWellFormedToken(std::string_view token);
// Number of code points of valid UTF-8 text.
std::size_t CountCodePoints(std::string_view utf8);
// #RRGGBB (hex digits in either case).
bool IsColor(std::string_view text);

}  // namespace aimwell::online
