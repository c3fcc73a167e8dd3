// The smaller picture the 3D view is drawn into when the render scale is below 1: a colour and
// depth target of the scaled size, stretched over the window's framebuffer afterwards so the
// interface draws on top at full size. Needs a current GL context.
#pragma once

#include <GL/glew.h>

namespace wh {

class GlSceneTarget {
 public:
  // Makes the target `width` x `height` (kept while the size stays) and binds it.
  void Bind(int width, int height);
  // Stretches the target over the default framebuffer of `screenWidth` x `screenHeight`,
  // which stays bound.
  void BlitToScreen(int screenWidth, int screenHeight) const;
  void Release();

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace wh
