#pragma once
// Draws the 2D layer: the quads of a DrawList2D in order, alpha blended, in screen
// pixels with the origin at the bottom-left. Consecutive quads with the same sprite
// go in one draw call.

#include <epoxy/gl.h>

#include <vector>

#include "GlBuffers.h"
#include "GlProgram.h"
#include "GlSpriteCache.h"
#include "engine/render/Draw2D.h"

namespace engine {

class GlOverlayPass {
 public:
  GlOverlayPass() = default;
  ~GlOverlayPass();
  GlOverlayPass(const GlOverlayPass&) = delete;
  GlOverlayPass& operator=(const GlOverlayPass&) = delete;

  bool Init(bool gles, GlQuadIndices* indices);
  void Draw(const DrawList2D& list, int width, int height, long long frame);

 private:
  struct Vertex {
    Vec2 position;  // pixels
    Vec2 uv;        // texture coordinates, t = 0 at the top row
    Color color;
  };
  struct Batch {
    GLuint texture;  // 0: plain colour
    std::size_t firstQuad;
    std::size_t quadCount;
  };

  GlProgram program_;
  GLint uScreenSize_ = -1, uTexture_ = -1, uTextured_ = -1;
  GLuint vao_ = 0;
  GlStreamBuffer vertexBuffer_;
  GlQuadIndices* indices_ = nullptr;
  GlSpriteCache sprites_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace engine
