// The sun's depth map: a square depth texture with hardware depth compare and linear filtering
// (each lookup filters 2 x 2 texels), drawn into through its own framebuffer. Needs a current
// GL context.
#pragma once

#include <GL/glew.h>

namespace wh {

class GlShadowMap {
 public:
  // Made on first use at `size` texels a side (again when the size changes).
  void Bind(int size);
  // Binds the depth texture to `unit` for lookups.
  void BindTexture(int unit) const;
  int Size() const { return size_; }
  void Release();

 private:
  GLuint fbo_ = 0, depth_ = 0;
  int size_ = 0;
};

}  // namespace wh
