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
#include "GlState.h"
#include "engine/render/Draw2D.h"

namespace engine {

class GlOverlayPass {
 public:
  GlOverlayPass() = default;
  ~GlOverlayPass();
  GlOverlayPass(const GlOverlayPass&) = delete;
  GlOverlayPass& operator=(const GlOverlayPass&) = delete;

  /// `state`: the renderer's, which its draws go through; each draw's state is noted in
  /// `drawn`.
  void Init(bool gles, GlQuadIndices* indices, GlState* state, DrawStateSet* drawn);
  /// Builds the programs and buffers now rather than on the first frame with quads.
  void Prepare() { (void)Ready(); }
  /// Sends these sprites now and keeps their textures (see GlSpriteCache::Keep).
  void KeepSprites(const std::vector<const Sprite*>& sprites, long long frame) { _sprites.Keep(sprites, frame); }
  /// Gathers the list's quads from index `first` on and uploads the sprites that
  /// changed. Called before the frame's first draw: a software GL that is asked to
  /// change a texture while draws are queued (the atlas stays bound from the last
  /// frame) first rasterises them all, on this thread.
  void Gather(const DrawList2D& list, std::size_t first, long long frame);
  /// Draws what Gather took, in the window's pixels (the frame block's screen size).
  void Draw();

 private:
  struct Vertex {
    Vec2 position;  // pixels
    Vec2 uv;        // texture coordinates, t = 0 at the top row
    Color color;
  };
  struct Batch {
    GLuint texture;  // 0: plain colour
    int kind;        // DrawState::texture
    std::size_t firstQuad;
    std::size_t quadCount;
  };

  // Builds the programs and the vertex array on first use; false (logged once) when
  // they cannot be built, and the layer is then not drawn.
  bool Ready();

  bool _gles = false;
  int _state = 0;       // 0: not built yet, 1: ready, -1: failed
  GlProgram _plain;     // coloured quads
  GlProgram _textured;  // sprite and glyph quads
  GLuint _vao = 0;
  GlState* _gl = nullptr;  // the renderer's GL state
  DrawStateSet* _drawn = nullptr;
  GlStreamBuffer _vertexBuffer;
  GlQuadIndices* _indices = nullptr;
  GlSpriteCache _sprites;
  std::vector<Vertex> _vertices;
  std::vector<Batch> _batches;
};

}  // namespace engine
