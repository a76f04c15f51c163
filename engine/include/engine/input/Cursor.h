#pragma once
// The system pointer: lock state and visibility.

#include <cstdint>

namespace engine {

enum class CursorLockMode : std::uint8_t { None, Locked, Confined };

/// The system pointer.
class Cursor {
 public:
  static CursorLockMode lockState();
  static void SetLockState(CursorLockMode mode);
  static bool visible();
  static void SetVisible(bool visible);
};

}  // namespace engine
