#pragma once
// The GL state the renderer's passes set, remembered so that a call that would set
// what is already set is not made. Forget() at the start of each frame's drawing (and
// of any other GL work of the renderer): other code may have changed the context
// since, and the first setting of each state after it is always made.

#include <epoxy/gl.h>

#include "DrawStates.h"

namespace engine {

class GlState {
 public:
  /// Nothing is known any more; the next setting of each state is made.
  void Forget() { *this = GlState(); }

  void UseProgram(GLuint program);
  void BindVertexArray(GLuint vao);
  /// Remembered for GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND and GL_SCISSOR_TEST; others
  /// are always set.
  void Enable(GLenum capability, bool on);
  void DepthMask(bool on);
  void DepthFunc(GLenum func);
  void CullFace(GLenum face);
  void FrontFace(GLenum winding);
  void BlendFunc(GLenum src, GLenum dst) { BlendFuncSeparate(src, dst, src, dst); }
  void BlendFuncSeparate(GLenum srcColor, GLenum dstColor, GLenum srcAlpha, GLenum dstAlpha);
  /// Binds `texture` as GL_TEXTURE_2D of texture unit 0.
  void BindTexture2D(GLuint texture);
  /// glBindBufferRange of GL_UNIFORM_BUFFER binding point `index` (0 or 1).
  void BindUniformRange(GLuint index, GLuint buffer, GLintptr offset, GLsizeiptr size);
  void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
  /// The state set now, for a draw sampling a `texture` of that kind into `target` (see
  /// DrawState).
  DrawState Current(int texture, int target) const;

 private:
  static constexpr GLuint UNKNOWN = ~0u;
  struct Range {
    GLuint buffer = UNKNOWN;
    GLintptr offset = -1;
    GLsizeiptr size = -1;
  };
  GLuint _program = UNKNOWN;
  GLuint _vao = UNKNOWN;
  int _caps[4] = {-1, -1, -1, -1};  // -1 unknown, 0 off, 1 on
  int _depthMask = -1;
  GLenum _depthFunc = UNKNOWN, _cullFace = UNKNOWN, _frontFace = UNKNOWN;
  GLenum _blend[4] = {UNKNOWN, UNKNOWN, UNKNOWN, UNKNOWN};
  GLuint _activeTexture = UNKNOWN;
  GLuint _texture = UNKNOWN;
  Range _uniformRanges[2];
  GLint _viewport[4] = {-1, -1, -1, -1};
};

}  // namespace engine
