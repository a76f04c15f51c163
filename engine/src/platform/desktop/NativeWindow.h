#pragma once
// An SDL window with its OpenGL context, owned together: the context is deleted
// before the window. The desktop host's window and the offscreen context are both one.

#include <SDL.h>

namespace engine {

struct NativeWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  NativeWindow() = default;
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  /// Asks SDL for the next window's context: GL 3.3 core, or GLES 3.0 when `gles`;
  /// double-buffered with a 24-bit depth buffer.
  static void RequestContext(bool gles);
  void MakeCurrent() const { SDL_GL_MakeCurrent(window, context); }
  void Swap() const { SDL_GL_SwapWindow(window); }
};

}  // namespace engine
