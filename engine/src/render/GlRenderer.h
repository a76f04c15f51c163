#pragma once
// The OpenGL renderer (GL 3.3 core or GLES 3.0). It draws straight into the
// current context's default framebuffer (which needs a depth buffer), the drawable
// size set by the host. A copy through an offscreen framebuffer would cost a
// full-screen pass per frame on software GL, so the frame is read back only when
// asked: ReadPixels reads the back buffer (after the engine frame, before the swap),
// and with SetKeepLastFrame each frame is also copied out for reading after the swap.
// Order within a frame: clear to the camera's background, opaque meshes front to
// back, blended meshes back to front, additive particles, then the 2D layer.

#include <epoxy/gl.h>

#include <vector>

#include "GlBuffers.h"
#include "GlOverlayPass.h"
#include "GlProgram.h"
#include "engine/math/Math.h"
#include "engine/render/Render.h"

namespace engine {

class GlRenderer final : public Renderer {
 public:
  explicit GlRenderer(bool gles) : gles_(gles) {}
  ~GlRenderer() override;

  /// Compiles the shaders and uploads the primitive meshes; false when the context
  /// cannot run them (logged).
  bool Init();
  void OnRender() override;
  bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) override;
  void SetKeepLastFrame(bool keep) override;

 private:
  struct MeshRange {
    GLsizei count;       // indices
    std::size_t offset;  // bytes into the index buffer
  };
  struct DrawItem {
    const MeshRenderer* renderer;
    Mat4 model;
    float distance;  // from the camera, metres
  };
  struct ParticleVertex {
    Vec3 position;
    Vec2 corner;  // -1..1 across the billboard
    Color color;
  };
  struct Lighting {
    Vec3 direction;  // the way the light travels, unit length
    Vec3 color;      // colour times intensity
    Vec3 ambient;
  };

  const Camera* FindCamera() const;
  Lighting FindLight() const;
  void DrawMeshes(const Camera& camera, const Mat4& viewProj, Vec3 cameraPos);
  void DrawItems(const std::vector<DrawItem>& items, bool blended);
  void DrawParticles(const Mat4& viewProj, const Quat& cameraRotation);
  /// Reads the default framebuffer's back buffer, rows bottom first as GL gives them.
  void ReadBackBuffer(std::vector<unsigned char>& rgba) const;

  bool gles_;
  GlProgram meshProgram_;
  GlProgram particleProgram_;
  GlQuadIndices quadIndices_;  // shared by particles and the 2D layer; outlives overlay_
  GlOverlayPass overlay_;

  GLuint meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0;
  MeshRange meshes_[6]{};
  GLuint particleVao_ = 0;
  GlStreamBuffer particleBuffer_;

  int frameWidth_ = 0, frameHeight_ = 0;  // size of the last drawn frame
  bool keepLastFrame_ = false;
  std::vector<unsigned char> keptFrame_;  // bottom row first; filled with keepLastFrame_

  // Mesh uniforms.
  GLint uModel_ = -1, uViewProj_ = -1, uNormalMatrix_ = -1, uColor_ = -1, uLightDir_ = -1, uLightColor_ = -1,
        uAmbient_ = -1, uCameraPos_ = -1, uFogColor_ = -1, uFogDensity_ = -1, uUnlit_ = -1, uGrid_ = -1;
  GLint uParticleViewProj_ = -1;

  // Reused every frame so a steady frame allocates nothing.
  std::vector<DrawItem> opaque_;
  std::vector<DrawItem> blended_;
  std::vector<ParticleVertex> particleVertices_;
};

}  // namespace engine
