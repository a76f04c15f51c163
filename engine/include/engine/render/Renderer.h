#pragma once
// The service that draws the engine's scenes: null by default (headless runs), GL on a
// window or an offscreen context.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

/// Draws the engine's scenes. The base class draws nothing (headless runs).
class Renderer : public EngineService {
 public:
  ~Renderer() override = default;
  /// Reads the last rendered frame as tightly packed RGBA rows, top row first.
  /// Returns false when nothing can be read (the null renderer, or no frame yet).
  /// A window's back buffer is undefined once it has been swapped: read after the
  /// engine frame and before the swap, or turn on SetKeepLastFrame first.
  virtual bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    (void)rgba;
    (void)width;
    (void)height;
    return false;
  }
  /// Keeps a copy of every frame drawn from now on, so ReadPixels works after the
  /// swap too (screenshot runs). Costs a read-back per frame; off by default.
  virtual void SetKeepLastFrame(bool keep) { (void)keep; }
  /// With this on, a frame that would draw exactly the picture of the last drawn one
  /// (same meshes, camera, particles and 2D layer) draws nothing, and lastFrameDrawn()
  /// tells the host not to present it: the picture on screen is already that one. The
  /// back buffer then holds nothing defined; read frames with SetKeepLastFrame.
  virtual void SetSkipUnchangedFrames(bool skip) { (void)skip; }
  /// Whether the last render step drew a frame to present (always, without skipping).
  virtual bool lastFrameDrawn() const { return true; }
  /// The next frame is drawn even when unchanged (the window's pixels were lost).
  virtual void Invalidate() {}
  /// With this on, a 3D view equal to the last drawn frame's (frozen under a panel: the
  /// results, settings over a paused game, an ad) is kept as a picture on its second
  /// frame, and the frames after copy it under the 2D layer instead of drawing the view.
  /// On by default where a copy is cheaper than a draw (a GPU); off on a software
  /// rasteriser, whose copy of a window-sized picture costs more than the game's view.
  virtual void SetKeepFrozenViews(bool keep) { (void)keep; }
  virtual bool keepsFrozenViews() const { return false; }
  /// With this on, at most one drawn frame is in flight: before a frame's first GL call
  /// the renderer waits until the GL has finished the frame drawn before it (a fence).
  /// For surfaces whose swaps do not wait (the offscreen driver, vsync off, no cap): the
  /// loop cannot queue frames faster than the rasteriser draws them and stall later.
  virtual void SetOneFrameInFlight(bool on) { (void)on; }
  /// The smallest render scale.
  static constexpr float MIN_RENDER_SCALE = 0.5f;
  /// Draws the 3D view at `scale` (MIN_RENDER_SCALE to 1, clamped) of the drawable's
  /// width and height and stretches it over the window, for machines that cannot fill
  /// every pixel in time; the 2D layer (HUD, text) stays at full resolution.
  virtual void SetRenderScale(float scale) { (void)scale; }
  virtual float renderScale() const { return 1.0f; }
  /// Size in pixels of the surface drawn into; the host sets it when the window changes.
  virtual void SetDrawableSize(int width, int height) {
    _drawableWidth = width;
    _drawableHeight = height;
  }
  int drawableWidth() const { return _drawableWidth; }
  int drawableHeight() const { return _drawableHeight; }
  /// Frames drawn so far.
  long long framesRendered() const { return _framesRendered; }
  /// 3D views drawn so far; a kept view copied under a panel (SetKeepFrozenViews) is
  /// not counted.
  long long viewsDrawn() const { return _viewsDrawn; }
  /// Distinct combinations of program and the state its shader variant depends on
  /// (blending, depth, target, texture format) drawn with so far. A software rasteriser
  /// compiles a variant for each new one in the frame that first draws it.
  virtual std::size_t drawStatesUsed() const { return 0; }

 protected:
  long long _framesRendered = 0;
  long long _viewsDrawn = 0;
  int _drawableWidth = 1280;
  int _drawableHeight = 720;
};

/// The OpenGL renderer (GL 3.3 core, or GLES 3.0 when `gles`). Needs a current GL
/// context; returns nullptr (after logging why) when the context is unusable.
std::unique_ptr<Renderer> CreateGlRenderer(bool gles);

}  // namespace engine
