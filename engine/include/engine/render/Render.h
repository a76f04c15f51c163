#pragma once
// What the game sees of rendering: meshes with their own material colour, the camera
// with its field of view, a directional light, and small particle systems. Drawing is
// done by the Renderer service (GL on the desktop, nothing when headless).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

/// A renderer's own material: changing it tints only this renderer.
struct Material {
  Color color = Color::White();
  bool unlit = false;
  bool additive = false;  // drawn after opaque meshes, adding light (flashes, glows)
  bool grid = true;       // planes only: a faint 1 m checker and grid lines (floors read as floors)
};

class MeshRenderer : public Component {
 public:
  PrimitiveType mesh = PrimitiveType::Cube;
  Material& material() { return _material; }
  const Material& material() const { return _material; }
  Color color() const { return _material.color; }
  void SetColor(Color c) { _material.color = c; }

 private:
  Material _material;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.05f;
  float farClipPlane = 500.0f;
  /// Also the clear colour of a frame drawn without a camera.
  static constexpr Color DEFAULT_BACKGROUND{0.45f, 0.55f, 0.68f, 1.0f};
  Color backgroundColor = DEFAULT_BACKGROUND;
  /// Distance fog towards backgroundColor, per metre: visibility exp(-(d * fogDensity)^2). 0: none.
  float fogDensity = 0.012f;

  /// The first enabled camera on an active object tagged "MainCamera", else nullptr.
  static Camera* main();
};

class Light : public Component {
 public:
  /// Also the ambient light of a scene without a light.
  static constexpr Color DEFAULT_AMBIENT{0.35f, 0.36f, 0.40f, 1.0f};

  Color color = Color::White();
  float intensity = 1.0f;
  Color ambient = DEFAULT_AMBIENT;
  // Shines along the object's forward direction.
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

/// A small CPU particle system: a burst of particles when played (and a steady rate
/// while looping), each living `startLifetime` seconds of game time.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
  };

  float duration = 0.1f;  // emitting time of one play
  bool loop = false;
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.1f;
  Color startColor{1.0f, 0.8f, 0.3f, 1.0f};
  int burstCount = 8;
  float rateOverTime = 0.0f;  // particles per second while emitting
  int maxParticles = 64;
  float spreadAngle = 25.0f;  // degrees around forward
  bool playOnAwake = false;

  /// Plays this system (and those below it when withChildren).
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmittingAndClear);
  void Clear(bool withChildren = true);
  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _emitting; }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& particles() const { return _particles; }
  /// Times Play started this system (diagnostics and tests).
  int playCount() const { return _playCount; }

  void Awake() override;
  void Update() override;

 private:
  void Emit(int count);
  std::vector<Particle> _particles;
  bool _playing = false;
  bool _emitting = false;
  float _emitTime = 0.0f;
  float _emitCarry = 0.0f;
  int _playCount = 0;
};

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

 protected:
  long long _framesRendered = 0;
  int _drawableWidth = 1280;
  int _drawableHeight = 720;
};

/// The OpenGL renderer (GL 3.3 core, or GLES 3.0 when `gles`). Needs a current GL
/// context; returns nullptr (after logging why) when the context is unusable.
std::unique_ptr<Renderer> CreateGlRenderer(bool gles);

}  // namespace engine
