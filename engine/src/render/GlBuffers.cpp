/*
 * Keeps GL buffers that are created on first use and grow only when a request exceeds their
 * capacity. Creation, binding and deletion of a created buffer all need a current GL context.
 * Growth replaces the storage but keeps the buffer's name, so vertex arrays that refer to it stay
 * valid.
 */
#include "render/GlBuffers.h"

#include <vector>

namespace engine {

GlQuadIndices::~GlQuadIndices() {
  if (_buffer) glDeleteBuffers(1, &_buffer);
}

void GlQuadIndices::BindFor(std::size_t quads) {
  if (!_buffer) glGenBuffers(1, &_buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffer);
  if (quads <= _capacity) return;
  // Doubles from 256, so 300 quads give room for 512. The whole pattern is written again because
  // glBufferData discards the old contents.
  std::size_t capacity = _capacity ? _capacity : 256;
  while (capacity < quads) capacity *= 2;
  std::vector<GLuint> indices(capacity * 6);
  for (std::size_t q = 0; q < capacity; ++q) {
    // Quad 2 starts at vertex 8 and gets 8 9 10, 8 10 11.
    auto v = static_cast<GLuint>(q * 4);
    GLuint* i = &indices[q * 6];
    i[0] = v;
    i[1] = v + 1;
    i[2] = v + 2;
    i[3] = v;
    i[4] = v + 2;
    i[5] = v + 3;
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  _capacity = capacity;
}

GlStreamBuffer::~GlStreamBuffer() {
  if (_buffer) glDeleteBuffers(1, &_buffer);
}

void GlStreamBuffer::Bind() {
  if (!_buffer) glGenBuffers(1, &_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
}

void GlStreamBuffer::Upload(const void* data, std::size_t bytes) {
  Bind();
  if (bytes > _capacity) {
    _capacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

GlUniformBuffer::~GlUniformBuffer() {
  if (_buffer) glDeleteBuffers(1, &_buffer);
}

void GlUniformBuffer::Upload(const void* data, std::size_t bytes, std::size_t tail) {
  if (!_buffer) glGenBuffers(1, &_buffer);
  glBindBuffer(GL_UNIFORM_BUFFER, _buffer);
  if (bytes + tail > _capacity) {
    // For 1000 bytes and a tail of 256 this reserves 2256, so data can reach 2000 bytes with that
    // tail before growing again.
    _capacity = 2 * bytes + tail;
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void FloatAttribute(GLuint index, GLint components, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  // GL records the buffer bound to GL_ARRAY_BUFFER at this call, so the vertex buffer must be
  // bound first.
  glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

}  // namespace engine
