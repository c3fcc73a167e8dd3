// The buffer only grows; a smaller set reuses it with a sub-upload.
#include "platform/render/gl/GlInstanceBuffer.h"

#include <algorithm>
#include <cstddef>

namespace wh {

void GlInstanceBuffer::Init() {
  glGenBuffers(1, &vbo_);
}

void GlInstanceBuffer::Release() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  vbo_ = 0;
  // Zeroed with the name, so the first upload after another Init() allocates storage again.
  capacity_ = 0;
}

void GlInstanceBuffer::Add(const Matrix4x4& model) {
  Instance& i = instances_.emplace_back();
  std::copy(model.data(), model.data() + 16, i.model);
  // Inverted once here rather than for every vertex in the shader.
  const Matrix4x4 normal = model.Inverse().Transpose();
  // Keeps the upper 3 x 3 of the 4 x 4 matrix: column 1 is read from floats 4 to 6 and lands in
  // floats 3 to 5.
  for (int column = 0; column < 3; ++column)
    std::copy(normal.data() + column * 4, normal.data() + column * 4 + 3, i.normal + column * 3);
}

void GlInstanceBuffer::UploadAndBind() {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = instances_.size() * sizeof(Instance);
  if (bytes > capacity_) {
    // An Instance is 25 floats, 100 bytes: 30 of them ask for 3000 bytes and get 6000, so sets of
    // up to 60 then fit without a new allocation.
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
  auto attribute = [](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offset));
    glVertexAttribDivisor(location, 1);
  };
  // A mat4 attribute takes four locations in a row, one vec4 each: column 2 goes to location 6 at
  // byte 32.
  for (GLuint column = 0; column < 4; ++column)
    attribute(4 + column, 4, offsetof(Instance, model) + column * 4 * sizeof(float));
  for (GLuint column = 0; column < 3; ++column)
    attribute(8 + column, 3, offsetof(Instance, normal) + column * 3 * sizeof(float));
}

}  // namespace wh
