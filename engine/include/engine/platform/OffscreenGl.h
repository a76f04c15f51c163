#pragma once
// A GL context without a visible window, for tests, benchmarks and tools that render
// offscreen. It uses SDL's offscreen video driver unless SDL_VIDEODRIVER says
// otherwise (it sets SDL_VIDEODRIVER=offscreen and a private XDG_RUNTIME_DIR when
// they are unset). Mesa's MESA_GL_VERSION_OVERRIDE / MESA_GLES_VERSION_OVERRIDE
// apply as usual, so a GLES context can be held to 3.0.
// The context is current after Create and stays current on this thread; objects
// that own GL resources (the renderer) must be destroyed before it.

#include <memory>
#include <string>

namespace engine {

struct NativeWindow;

class OffscreenGl {
 public:
  /// A hidden window of width x height pixels with a GL 3.3 core context, or a
  /// GLES 3.0 context when `gles`. Null (after logging why) when none can be made.
  static std::unique_ptr<OffscreenGl> Create(int width, int height, bool gles);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  void MakeCurrent();
  /// Presents the back buffer (its contents are undefined afterwards).
  void Swap();
  /// Waits until every GL command issued so far has finished (timing frames).
  void Finish();
  int width() const { return _width; }
  int height() const { return _height; }
  bool gles() const { return _gles; }
  /// GL_VERSION of the context, e.g. "OpenGL ES 3.0 Mesa 22.3.6".
  const std::string& versionString() const { return _version; }

 private:
  OffscreenGl();
  std::unique_ptr<NativeWindow> _native;  // the hidden window and its context
  int _width = 0;
  int _height = 0;
  bool _gles = false;
  bool _videoInitialised = false;
  std::string _version;
};

}  // namespace engine
