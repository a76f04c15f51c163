#include "render/GlBuffers.h"

#include <vector>

namespace engine {

GlQuadIndices::~GlQuadIndices() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void GlQuadIndices::BindFor(std::size_t quads) {
  if (!buffer_) glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_);
  if (quads <= capacity_) return;
  std::size_t capacity = capacity_ ? capacity_ : 256;
  while (capacity < quads) capacity *= 2;
  std::vector<GLuint> indices(capacity * 6);
  for (std::size_t q = 0; q < capacity; ++q) {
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
  capacity_ = capacity;
}

GlStreamBuffer::~GlStreamBuffer() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void GlStreamBuffer::Bind() {
  if (!buffer_) glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
}

void GlStreamBuffer::Upload(const void* data, std::size_t bytes) {
  Bind();
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void FloatAttribute(GLuint index, GLint components, std::size_t stride, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

}  // namespace engine
