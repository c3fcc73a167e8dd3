// The buffer only grows; a smaller set reuses it with a sub-upload.
#include "platform/render/gl/GlInstanceBuffer.h"

namespace wh {

void GlInstanceBuffer::Init() {
  glGenBuffers(1, &vbo_);
}

void GlInstanceBuffer::Release() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  vbo_ = 0;
  capacity_ = 0;
}

void GlInstanceBuffer::UploadAndBind() {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = matrices_.size() * sizeof(Matrix4x4);
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), matrices_.data());
  for (GLuint column = 0; column < 4; ++column) {
    const GLuint location = 4 + column;
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                          reinterpret_cast<void*>(column * 4 * sizeof(float)));
    glVertexAttribDivisor(location, 1);
  }
}

}  // namespace wh
