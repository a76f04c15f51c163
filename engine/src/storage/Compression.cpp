#include "engine/storage/Compression.h"

#include <climits>
#include <cstdlib>

// stb's zlib coder, compiled privately into this file (the PNG code has its own copy).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

namespace {
// Keeps the unused parts of the two headers from warning as unused statics.
[[maybe_unused]] void UnusedStb() {
  (void)&stbi_load_from_memory;
  (void)&stbi_write_png_to_func;
}
}  // namespace

std::vector<std::uint8_t> ZlibCompress(const std::uint8_t* data, std::size_t size) {
  if (size > static_cast<std::size_t>(INT_MAX)) return {};
  int length = 0;
  unsigned char* out = stbi_zlib_compress(const_cast<unsigned char*>(data), static_cast<int>(size), &length, 8);
  if (!out) return {};
  std::vector<std::uint8_t> result(out, out + length);
  STBIW_FREE(out);
  return result;
}

Result<std::vector<std::uint8_t>> ZlibDecompress(const std::uint8_t* data, std::size_t size, std::size_t expectedSize) {
  using R = Result<std::vector<std::uint8_t>>;
  if (expectedSize > MAX_INFLATED_SIZE) return R::Failure("the data is too large");
  if (size > static_cast<std::size_t>(INT_MAX)) return R::Failure("the compressed data is too large");
  // One byte to spare: a stream longer than expected fills it and is refused.
  std::vector<std::uint8_t> out(expectedSize + 1);
  const int got = stbi_zlib_decode_buffer(reinterpret_cast<char*>(out.data()), static_cast<int>(out.size()),
                                          reinterpret_cast<const char*>(data), static_cast<int>(size));
  if (got < 0 || static_cast<std::size_t>(got) != expectedSize) return R::Failure("the compressed data is damaged");
  out.resize(expectedSize);
  return out;
}

}  // namespace engine
