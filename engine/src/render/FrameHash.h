#pragma once
// A 64-bit fingerprint of what a frame draws (instance data, particle vertices, 2D
// quads, camera), so the renderer can tell a frame identical to the one before. Eight
// bytes at a time; a collision would show one stale frame.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

class FrameHash {
 public:
  void Add(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      Mix(word);
    }
    std::uint64_t tail = 0;
    if (i < bytes) {
      std::memcpy(&tail, p + i, bytes - i);
      Mix(tail);
    }
    Mix(bytes);
  }
  template <typename T>
  void AddValue(const T& value) {
    Add(&value, sizeof value);
  }
  std::uint64_t value() const { return _h; }

 private:
  void Mix(std::uint64_t word) {
    _h ^= word + 0x9E3779B97F4A7C15ull + (_h << 6) + (_h >> 2);
    _h *= 0xFF51AFD7ED558CCDull;
    _h ^= _h >> 33;
  }
  std::uint64_t _h = 0xCBF29CE484222325ull;
};

}  // namespace engine
