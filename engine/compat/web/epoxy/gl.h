#pragma once
// The web build's <epoxy/gl.h>: WebGL2 is OpenGL ES 3.0 and emscripten links its GL
// functions directly, so there is nothing to load; the two questions the renderer
// asks libepoxy are answered from the context. On the include path of the web build only.

#include <GLES3/gl3.h>

#include <cstdio>

inline bool epoxy_is_desktop_gl() { return false; }

/// The context's version as 10 * major + minor ("OpenGL ES 3.0 (WebGL 2.0)" is 30).
inline int epoxy_gl_version() {
  const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
}

// OpenGL ES spells the depth clear value's setter with a float.
inline void glClearDepth(double depth) { glClearDepthf(static_cast<float>(depth)); }
