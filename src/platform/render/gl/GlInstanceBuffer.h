// Per-instance model matrices for instanced draws: one buffer rewritten for each draw, bound as
// attributes 4..7 (a mat4, advancing once per instance) of the mesh's vertex array.
#pragma once

#include <GL/glew.h>

#include <vector>

#include "platform/core/Matrix4x4.h"

namespace wh {

class GlInstanceBuffer {
 public:
  void Init();
  void Release();

  // Starts a new set of instances (keeps the storage).
  void Clear() { matrices_.clear(); }
  void Add(const Matrix4x4& model) { matrices_.push_back(model); }
  int Count() const { return static_cast<int>(matrices_.size()); }
  // Uploads the matrices and points the bound vertex array's attributes 4..7 at them.
  void UploadAndBind();

 private:
  GLuint vbo_ = 0;
  size_t capacity_ = 0;
  std::vector<Matrix4x4> matrices_;
};

}  // namespace wh
