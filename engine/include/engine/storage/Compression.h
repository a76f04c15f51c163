#pragma once
// Zlib streams (RFC 1950) for data the game keeps or hands out in files (session
// replays). Decompression is bounded: it yields exactly the size the caller expects
// or fails, whatever the input holds.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

std::vector<std::uint8_t> ZlibCompress(const std::uint8_t* data, std::size_t size);

/// The `expectedSize` bytes `data` inflates to; a failure when it is not a zlib stream
/// of exactly that many bytes. `expectedSize` is at most MAX_INFLATED_SIZE.
Result<std::vector<std::uint8_t>> ZlibDecompress(const std::uint8_t* data, std::size_t size, std::size_t expectedSize);

inline constexpr std::size_t MAX_INFLATED_SIZE = std::size_t{256} << 20;

}  // namespace engine
