#include "render/GlOverlayPass.h"

#include <cstddef>

namespace engine {

GlOverlayPass::~GlOverlayPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlOverlayPass::Init(bool gles, GlQuadIndices* indices) {
  gles_ = gles;
  indices_ = indices;
}

bool GlOverlayPass::Ready() {
  if (state_ != 0) return state_ > 0;
  state_ = -1;
  if (!plain_.Build("overlay", shaders::OVERLAY_VERTEX, shaders::OVERLAY_FRAGMENT, gles_)) return false;
  if (!textured_.Build("overlay (textured)", shaders::OVERLAY_VERTEX, shaders::OVERLAY_FRAGMENT, gles_,
                       shaders::OVERLAY_TEXTURED))
    return false;
  uPlainScreenSize_ = plain_.Uniform("uScreenSize");
  uTexturedScreenSize_ = textured_.Uniform("uScreenSize");
  uTexture_ = textured_.Uniform("uTexture");
  glUseProgram(textured_.id());
  glUniform1i(uTexture_, 0);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  vertexBuffer_.Bind();
  FloatAttribute(0, 2, sizeof(Vertex), offsetof(Vertex, position));
  FloatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, uv));
  FloatAttribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
  indices_->BindFor(256);
  glBindVertexArray(0);
  state_ = 1;
  return true;
}

void GlOverlayPass::Draw(const DrawList2D& list, int width, int height, long long frame) {
  const auto& quads = list.quads();
  vertices_.clear();
  batches_.clear();
  for (std::size_t i = 0; i < quads.size(); ++i) {
    const Quad2D& q = quads[i];
    const GLuint texture = q.sprite ? sprites_.Get(q.sprite, frame) : 0;
    if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, i, 0});
    ++batches_.back().quadCount;
    // uv v runs up from the picture's bottom row; the texture's t runs down from its top row.
    const Vec2 uv[4] = {
        {q.uv0.x, 1.0f - q.uv0.y}, {q.uv1.x, 1.0f - q.uv0.y}, {q.uv1.x, 1.0f - q.uv1.y}, {q.uv0.x, 1.0f - q.uv1.y}};
    for (int c = 0; c < 4; ++c) vertices_.push_back({q.corners[c], uv[c], q.color});
  }
  sprites_.Evict(frame);
  if (quads.empty() || !Ready()) return;

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  glUseProgram(textured_.id());
  glUniform2f(uTexturedScreenSize_, w, h);
  glUseProgram(plain_.id());
  glUniform2f(uPlainScreenSize_, w, h);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  vertexBuffer_.Upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
  indices_->BindFor(quads.size());
  bool textured = false;  // the plain program is in use
  for (const Batch& b : batches_) {
    if (b.texture) glBindTexture(GL_TEXTURE_2D, b.texture);
    if (textured != (b.texture != 0)) {
      textured = b.texture != 0;
      glUseProgram(textured ? textured_.id() : plain_.id());
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(GLuint)));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace engine
