#pragma once
// The hard limits of every request, enforced while it is read (before routing and before
// any token is looked at).
#include <cstddef>

namespace aimwell::server {

inline constexpr std::size_t MAX_LINE_BYTES = 8 * 1024;     // the request line and each header line
inline constexpr std::size_t MAX_HEADER_BYTES = 16 * 1024;  // the whole header block
inline constexpr std::size_t MAX_HEADER_COUNT = 100;
inline constexpr std::size_t MAX_BODY_BYTES = 16 * 1024;  // however the body is framed
// What one connection may hold unparsed: a whole header block and a bit of what follows.
inline constexpr std::size_t READ_BUFFER_BYTES = MAX_HEADER_BYTES + 8 * 1024;

}  // namespace aimwell::server
