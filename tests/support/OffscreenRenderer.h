#pragma once
// A real engine drawing through the GL renderer into a hidden offscreen context of a
// given size, stepped by a headless host at 60 frames per second. Where the machine
// gives no GL context, renderer() is null and the engine and host still run.

#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/OffscreenGl.h"
#include "engine/render/Render.h"
#include "support/Picture.h"
#include "support/Sanitizers.h"

#if defined(AIMWELL_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

/// Mesa keeps a few small allocations past the context's end that the leak checker
/// cannot be told to ignore by name. Allocations made while this lives are not
/// reported; the rest of the program keeps the full leak check.
class IgnoreLeaksHere {
 public:
#if defined(AIMWELL_ASAN)
  IgnoreLeaksHere() { __lsan_disable(); }
  ~IgnoreLeaksHere() { __lsan_enable(); }
#endif
};

class OffscreenRenderer {
 public:
  /// A GL 3.3 core context, or a GLES context held to 3.0 when `gles`. The context
  /// comes first so the renderer (an engine service) goes before it.
  OffscreenRenderer(int width, int height, bool gles = false) {
    if (gles) setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    gl = engine::OffscreenGl::Create(width, height, gles);
    engine = std::make_unique<engine::Engine>();
    host = std::make_unique<engine::HeadlessHost>(*engine, 1.0f / 60.0f);
    if (!gl) return;
    auto made = engine::CreateGlRenderer(gles);
    if (!made) return;
    made->SetDrawableSize(width, height);
    _renderer = &engine->InstallService<engine::Renderer>(std::move(made));
  }
  ~OffscreenRenderer() { ShutDown(); }
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  /// Ends the host and the engine (the renderer's GL objects go while the context is
  /// current), then the context. Nothing is left to render afterwards.
  void ShutDown() {
    _renderer = nullptr;
    host.reset();
    engine.reset();
    gl.reset();
  }

  /// Runs one frame and reads what it drew (an empty picture without a renderer).
  Picture RenderFrame() {
    host->Step(1);
    return ReadPicture();
  }
  /// What the last frame drew, without running another.
  Picture ReadPicture() const {
    Picture p;
    if (_renderer) _renderer->ReadPixels(p.rgba, p.width, p.height);
    return p;
  }
  engine::Renderer* renderer() const { return _renderer; }

  std::unique_ptr<engine::OffscreenGl> gl;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::HeadlessHost> host;

 private:
  engine::Renderer* _renderer = nullptr;
};

}  // namespace testsupport
