#pragma once
// The combinations of GL state the renderer has drawn with. A software rasteriser
// (llvmpipe) compiles a shader variant the first time a program is drawn with a new
// blend, depth, target or texture format, which costs milliseconds in that frame: the
// set shows which combinations a scene's warm-up must have drawn before play. Fixed
// size, no allocation; a draw costs a short linear search.

#include <epoxy/gl.h>

#include <cstddef>

namespace engine {

/// What a draw's shader variant depends on, apart from the program's sources.
struct DrawState {
  GLuint program = 0;
  GLenum blend[4] = {0, 0, 0, 0};  // blend function (colour src, dst, alpha src, dst); zero when off
  bool depthTest = false;
  bool depthWrite = false;
  int texture = 0;  // 0 none, 1 RGBA, 2 one channel (an alpha-only sprite)
  int target = 0;   // 0 the window, 1 the scaled 3D view's framebuffer

  bool operator==(const DrawState&) const = default;
};

class DrawStateSet {
 public:
  static constexpr std::size_t CAPACITY = 64;

  /// Adds `state` if it is new.
  void Note(const DrawState& state) {
    for (std::size_t i = 0; i < _count; ++i)
      if (_states[i] == state) return;
    if (_count < CAPACITY)
      _states[_count++] = state;
    else
      _overflowed = true;
  }
  /// The distinct combinations drawn so far (CAPACITY + 1 once more were seen).
  std::size_t size() const { return _count + (_overflowed ? 1 : 0); }

 private:
  DrawState _states[CAPACITY];
  std::size_t _count = 0;
  bool _overflowed = false;
};

}  // namespace engine
