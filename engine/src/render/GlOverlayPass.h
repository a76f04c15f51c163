#pragma once
// Draws the 2D layer: the quads of a DrawList2D in order, alpha blended, in screen
// pixels with the origin at the bottom-left. Consecutive quads with the same sprite
// go in one draw call. Its programs and buffers are made on the first frame that has
// quads, so a start-up frame without a 2D layer compiles nothing.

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

  void Init(bool gles, GlQuadIndices* indices);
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

  // Builds the programs and the vertex array on first use; false (logged once) when
  // they cannot be built, and the layer is then not drawn.
  bool Ready();

  bool gles_ = false;
  int state_ = 0;       // 0: not built yet, 1: ready, -1: failed
  GlProgram plain_;     // coloured quads
  GlProgram textured_;  // sprite and glyph quads
  GLint uPlainScreenSize_ = -1, uTexturedScreenSize_ = -1, uTexture_ = -1;
  GLuint vao_ = 0;
  GlStreamBuffer vertexBuffer_;
  GlQuadIndices* indices_ = nullptr;
  GlSpriteCache sprites_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace engine
