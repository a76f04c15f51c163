/*
 * Makes a GL or GLES context on a hidden SDL window, for rendering without a display. Create
 * prepares the environment, starts SDL video, then makes the window and the context, in that order
 * because each step needs the one before. Each result is stored in the object at once, so a failed
 * step can just return null and the destructor undoes what was reached.
 */
#include "engine/render/OffscreenGl.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace {

// SDL wants XDG_RUNTIME_DIR (or it logs an error from its Wayland probe); a test
// run or a CI job may have none.
void PrepareEnvironment() {
  // A driver already chosen in the environment is left alone.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    std::string dir = "/tmp/aimwell-runtime-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
  }
}

}  // namespace

std::unique_ptr<OffscreenGl> OffscreenGl::Create(int width, int height, bool gles) {
  PrepareEnvironment();
  std::unique_ptr<OffscreenGl> gl(new OffscreenGl());
  gl->_width = width;
  gl->_height = height;
  gl->_gles = gles;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Offscreen GL: video init failed: ") + SDL_GetError());
    return nullptr;
  }
  // Set only after success, so that the destructor does not quit a subsystem this object never
  // started.
  gl->_videoInitialised = true;
  // SDL's GL attributes are global and read when the window and context are created: values left
  // by an earlier context are cleared first, and the new ones must be set before SDL_CreateWindow.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("aimwell-offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    Log::Error(std::string("Offscreen GL: no window: ") + SDL_GetError());
    return nullptr;
  }
  gl->_window = window;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    Log::Error(std::string("Offscreen GL: no ") + (gles ? "GLES 3.0" : "GL 3.3 core") + " context: " + SDL_GetError());
    return nullptr;
  }
  gl->_context = context;
  // glGetString needs a current context.
  gl->MakeCurrent();
  if (const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION))) gl->_version = v;
  return gl;
}

OffscreenGl::~OffscreenGl() {
  // Reverse order of creation: the context goes before its window, and the window before the video
  // subsystem.
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
  if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenGl::MakeCurrent() {
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), static_cast<SDL_GLContext>(_context));
}

void OffscreenGl::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window)); }

void OffscreenGl::Finish() { glFinish(); }

}  // namespace engine
