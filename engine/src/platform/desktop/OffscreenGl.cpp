/*
 * Makes a hidden window with a current OpenGL context, for drawing without showing anything.
 * Create goes through environment, SDL video, context attributes, window and context in that
 * order, since each step relies on the ones before; a failed one logs SDL's error and returns
 * null. The half-built object is then destroyed, and its destructor undoes just what was done.
 */
#include "engine/platform/OffscreenGl.h"

#include <SDL.h>
#include <epoxy/gl.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>

#include "engine/core/Log.h"
#include "platform/desktop/NativeWindow.h"

namespace engine {

namespace {

// SDL wants XDG_RUNTIME_DIR (or it logs an error from its Wayland probe); a test
// run or a CI job may have none. On Windows SDL's own driver makes a hidden window
// with a WGL context: nothing to prepare.
void PrepareEnvironment() {
#ifndef _WIN32
  // SDL picks its driver when video starts, so this comes before SDL_InitSubSystem; a driver
  // already named in the environment stays.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    std::string dir = "/tmp/aimwell-runtime-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
  }
#endif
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
  // SDL counts subsystem users: the destructor may quit video only if this init succeeded.
  gl->_videoInitialised = true;
  NativeWindow::RequestContext(gles);
  gl->_native = std::make_unique<NativeWindow>();
  gl->_native->window = SDL_CreateWindow("aimwell-offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                         height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!gl->_native->window) {
    Log::Error(std::string("Offscreen GL: no window: ") + SDL_GetError());
    return nullptr;
  }
  gl->_native->context = SDL_GL_CreateContext(gl->_native->window);
  if (!gl->_native->context) {
    Log::Error(std::string("Offscreen GL: no ") + (gles ? "GLES 3.0" : "GL 3.3 core") + " context: " + SDL_GetError());
    return nullptr;
  }
  gl->MakeCurrent();
  // Needs the context made current above; on a null result _version is left as it was.
  if (const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION))) gl->_version = v;
  return gl;
}

OffscreenGl::OffscreenGl() = default;

OffscreenGl::~OffscreenGl() {
  // The window and context must go while video is still up.
  _native.reset();
  if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenGl::MakeCurrent() { _native->MakeCurrent(); }

void OffscreenGl::Swap() { _native->Swap(); }

void OffscreenGl::Finish() { glFinish(); }

}  // namespace engine
