#pragma once
// Request text made safe for a log line: bytes below 0x20, 0x7f and above, space and the
// backslash itself become \xNN, so a line cannot be forged or carry terminal escapes.
#include <string>
#include <string_view>

namespace aimwell::server {

std::string EscapeForLog(std::string_view text);

}  // namespace aimwell::server
