#pragma once
// GL buffers the draw passes share: the quad index buffer, vertex and uniform buffers
// rewritten every frame, and the float vertex attributes that read them.

#include <epoxy/gl.h>

#include <cstddef>

namespace engine {

/// An index buffer of quads (0 1 2, 0 2 3 per four vertices), grown on demand.
class GlQuadIndices {
 public:
  GlQuadIndices() = default;
  ~GlQuadIndices();
  GlQuadIndices(const GlQuadIndices&) = delete;
  GlQuadIndices& operator=(const GlQuadIndices&) = delete;

  /// Binds the buffer as GL_ELEMENT_ARRAY_BUFFER of the bound vertex array, holding at
  /// least `quads` quads.
  void BindFor(std::size_t quads);

 private:
  GLuint _buffer = 0;
  std::size_t _capacity = 0;  // quads
};

/// A vertex buffer whose contents are replaced every frame. It grows to twice what a
/// frame needed and never shrinks, so a steady frame only copies into it.
class GlStreamBuffer {
 public:
  GlStreamBuffer() = default;
  ~GlStreamBuffer();
  GlStreamBuffer(const GlStreamBuffer&) = delete;
  GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

  /// Binds it as GL_ARRAY_BUFFER (creating it on first use).
  void Bind();
  /// Binds it and writes `bytes` bytes of `data` at its start.
  void Upload(const void* data, std::size_t bytes);

 private:
  GLuint _buffer = 0;
  std::size_t _capacity = 0;  // bytes
};

/// A uniform buffer whose contents are replaced every frame. Like GlStreamBuffer it
/// grows to twice what a frame needed and never shrinks.
class GlUniformBuffer {
 public:
  GlUniformBuffer() = default;
  ~GlUniformBuffer();
  GlUniformBuffer(const GlUniformBuffer&) = delete;
  GlUniformBuffer& operator=(const GlUniformBuffer&) = delete;

  /// Writes `bytes` bytes of `data` at its start (creating or growing it first), with
  /// at least `tail` more bytes of room after them: a block's whole size can then be
  /// bound at any offset the data reaches.
  void Upload(const void* data, std::size_t bytes, std::size_t tail = 0);
  GLuint id() const { return _buffer; }

 private:
  GLuint _buffer = 0;
  std::size_t _capacity = 0;  // bytes
};

/// Enables vertex attribute `index` of the bound vertex array: `components` floats,
/// `offset` bytes into every `stride`-byte vertex of the bound GL_ARRAY_BUFFER.
void FloatAttribute(GLuint index, GLint components, std::size_t stride, std::size_t offset);

}  // namespace engine
