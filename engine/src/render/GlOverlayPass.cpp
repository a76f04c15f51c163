/*
 * Draws a list of 2D quads over the frame in list order. Gather turns the quads into vertices and
 * batches on the CPU, and Draw uploads them and issues one call per batch. Init must come before
 * either draws, since the shared index buffer and state tracker are borrowed pointers. Programs
 * and the vertex array are built once, by the first call to Ready.
 */
#include "render/GlOverlayPass.h"

#include <cstddef>

namespace engine {

GlOverlayPass::~GlOverlayPass() {
  if (_vao) glDeleteVertexArrays(1, &_vao);
}

void GlOverlayPass::Init(bool gles, GlQuadIndices* indices, GlState* state, DrawStateSet* drawn) {
  _gles = gles;
  _indices = indices;
  _gl = state;
  _drawn = drawn;
}

bool GlOverlayPass::Ready() {
  if (_state != 0) return _state > 0;
  // Marked failed before trying: an early return leaves -1, so a failed build is not repeated
  // every frame.
  _state = -1;
  if (!_plain.Build("overlay", shaders::OVERLAY_VERTEX, shaders::OVERLAY_FRAGMENT, _gles)) return false;
  if (!_textured.Build("overlay (textured)", shaders::OVERLAY_VERTEX, shaders::OVERLAY_FRAGMENT, _gles,
                       shaders::OVERLAY_TEXTURED))
    return false;
  _gl->Forget();  // what it knew may be stale here (a scene load builds these outside a frame)
  _plain.BindBlock("Frame", FRAME_BLOCK_BINDING);
  _textured.BindBlock("Frame", FRAME_BLOCK_BINDING);
  _gl->UseProgram(_textured.id());
  glUniform1i(_textured.Uniform("uTexture"), 0);
  glGenVertexArrays(1, &_vao);
  _gl->BindVertexArray(_vao);
  _vertexBuffer.Bind();
  FloatAttribute(0, 2, sizeof(Vertex), offsetof(Vertex, position));
  FloatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, uv));
  FloatAttribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
  // The index buffer binding belongs to the vertex array, so this must happen while _vao is bound.
  _indices->BindFor(256);
  _gl->BindVertexArray(0);
  _state = 1;
  return true;
}

void GlOverlayPass::Gather(const DrawList2D& list, std::size_t first, long long frame) {
  const auto& quads = list.quads();
  _vertices.clear();
  _batches.clear();
  for (std::size_t i = first; i < quads.size(); ++i) {
    const Quad2D& q = quads[i];
    const GLuint texture = q.sprite ? _sprites.Get(q.sprite, frame) : 0;
    const int kind = !q.sprite ? 0 : q.sprite->alphaOnly ? 2 : 1;
    // Only neighbours are merged, which preserves painting order: textures A A B A make three
    // batches.
    if (_batches.empty() || _batches.back().texture != texture) _batches.push_back({texture, kind, i - first, 0});
    ++_batches.back().quadCount;
    // uv v runs up from the picture's bottom row; the texture's t runs down from its top row.
    const Vec2 uv[4] = {
        {q.uv0.x, 1.0f - q.uv0.y}, {q.uv1.x, 1.0f - q.uv0.y}, {q.uv1.x, 1.0f - q.uv1.y}, {q.uv0.x, 1.0f - q.uv1.y}};
    for (int c = 0; c < 4; ++c) _vertices.push_back({q.corners[c], uv[c], q.color});
  }
  _sprites.Evict(frame);
}

void GlOverlayPass::Draw() {
  if (_batches.empty() || !Ready()) return;

  _gl->Enable(GL_DEPTH_TEST, false);
  _gl->DepthMask(false);
  _gl->Enable(GL_CULL_FACE, false);
  _gl->Enable(GL_BLEND, true);
  // Alpha uses GL_ONE for its source so that coverage accumulates: 0.5 over 0.5 leaves 0.75.
  _gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _gl->BindVertexArray(_vao);
  _vertexBuffer.Upload(_vertices.data(), _vertices.size() * sizeof(Vertex));
  _indices->BindFor(_vertices.size() / 4);
  for (const Batch& b : _batches) {
    if (b.texture) {
      _gl->BindTexture2D(b.texture);
      _gl->UseProgram(_textured.id());
    } else {
      _gl->UseProgram(_plain.id());
    }
    _drawn->Note(_gl->Current(b.kind, 0));
    // The offset is in bytes: a batch starting at quad 3 begins at index 18, byte 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(GLuint)));
  }
  _gl->Enable(GL_BLEND, false);
}

}  // namespace engine
