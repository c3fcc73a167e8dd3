// Per-instance matrices for instanced draws: one buffer rewritten for each draw, bound to the
// mesh's vertex array as attributes 4..7 (the model matrix) and 8..10 (the normal matrix),
// advancing once per instance.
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
  void Clear() { instances_.clear(); }
  void Add(const Matrix4x4& model);
  int Count() const { return static_cast<int>(instances_.size()); }
  // Uploads the matrices and points the bound vertex array's attributes at them.
  void UploadAndBind();

 private:
  GLuint vbo_ = 0;
  size_t capacity_ = 0;
  struct Instance {
    float model[16];
    float normal[9];
  };
  std::vector<Instance> instances_;
};

}  // namespace wh
