#pragma once
// Checks of request text, applied once at each handler's top.
#include <string_view>

namespace aimwell::server {

inline constexpr std::size_t TOKEN_HEX_LENGTH = 64;      // 32 random bytes
inline constexpr std::size_t PLAYER_ID_HEX_LENGTH = 32;  // 16 random bytes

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

}  // namespace aimwell::server
