/*
 * Filters GL state changes through a remembered copy: a setter compares its arguments with the
 * stored values, returns when they match, and otherwise makes the GL call and stores them. The
 * stored values start as ones no real setting has, so the first call of each setter gets through.
 * A GL call made elsewhere on the same state leaves the copy stale until Forget resets it. Current
 * describes a draw from the copy alone, without asking GL.
 */
#include "render/GlState.h"

namespace engine {

namespace {

// The remembered switches; -1 for one GlState does not keep.
int CapabilitySlot(GLenum capability) {
  // The slots index _caps, and Current reads slots 0 and 2 by number, so renumbering here must be
  // matched there.
  switch (capability) {
    case GL_DEPTH_TEST:
      return 0;
    case GL_CULL_FACE:
      return 1;
    case GL_BLEND:
      return 2;
    case GL_SCISSOR_TEST:
      return 3;
    default:
      return -1;
  }
}

}  // namespace

void GlState::UseProgram(GLuint program) {
  if (program == _program) return;
  glUseProgram(program);
  _program = program;
}

void GlState::BindVertexArray(GLuint vao) {
  if (vao == _vao) return;
  glBindVertexArray(vao);
  _vao = vao;
}

void GlState::Enable(GLenum capability, bool on) {
  const int slot = CapabilitySlot(capability);
  if (slot >= 0 && _caps[slot] == (on ? 1 : 0)) return;
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
  if (slot >= 0) _caps[slot] = on ? 1 : 0;
}

void GlState::DepthMask(bool on) {
  if (_depthMask == (on ? 1 : 0)) return;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
  _depthMask = on ? 1 : 0;
}

void GlState::DepthFunc(GLenum func) {
  if (func == _depthFunc) return;
  glDepthFunc(func);
  _depthFunc = func;
}

void GlState::CullFace(GLenum face) {
  if (face == _cullFace) return;
  glCullFace(face);
  _cullFace = face;
}

void GlState::FrontFace(GLenum winding) {
  if (winding == _frontFace) return;
  glFrontFace(winding);
  _frontFace = winding;
}

void GlState::BlendFuncSeparate(GLenum srcColor, GLenum dstColor, GLenum srcAlpha, GLenum dstAlpha) {
  if (_blend[0] == srcColor && _blend[1] == dstColor && _blend[2] == srcAlpha && _blend[3] == dstAlpha) return;
  glBlendFuncSeparate(srcColor, dstColor, srcAlpha, dstAlpha);
  _blend[0] = srcColor;
  _blend[1] = dstColor;
  _blend[2] = srcAlpha;
  _blend[3] = dstAlpha;
}

void GlState::BindTexture2D(GLuint texture) {
  // The unit is selected even when the texture turns out to be bound already, so texture calls the
  // caller makes next act on unit 0.
  if (_activeTexture != GL_TEXTURE0) {
    glActiveTexture(GL_TEXTURE0);
    _activeTexture = GL_TEXTURE0;
  }
  if (texture == _texture) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  _texture = texture;
}

void GlState::BindUniformRange(GLuint index, GLuint buffer, GLintptr offset, GLsizeiptr size) {
  // No range check: index must be within the two entries of _uniformRanges.
  Range& known = _uniformRanges[index];
  if (known.buffer == buffer && known.offset == offset && known.size == size) return;
  glBindBufferRange(GL_UNIFORM_BUFFER, index, buffer, offset, size);
  known = {buffer, offset, size};
}

void GlState::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (_viewport[0] == x && _viewport[1] == y && _viewport[2] == width && _viewport[3] == height) return;
  glViewport(x, y, width, height);
  _viewport[0] = x;
  _viewport[1] = y;
  _viewport[2] = width;
  _viewport[3] = height;
}

DrawState GlState::Current(int texture, int target) const {
  DrawState d;
  d.program = _program;
  // With blending off or unknown the factors keep DrawState's defaults, since they have no effect
  // on such a draw.
  if (_caps[2] == 1)
    for (int i = 0; i < 4; ++i) d.blend[i] = _blend[i];
  d.depthTest = _caps[0] == 1;
  // GL writes no depth while the depth test is disabled, whatever the mask says.
  d.depthWrite = d.depthTest && _depthMask == 1;
  d.texture = texture;
  d.target = target;
  return d;
}

}  // namespace engine
