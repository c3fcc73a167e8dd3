/*
 * Holds an offscreen framebuffer whose colour and depth live in renderbuffers, since they are only
 * drawn into and blitted, never sampled. A frame calls Bind(), draws, then calls BlitToScreen();
 * Release() returns the object to its unmade state.
 */
#include "platform/render/gl/GlSceneTarget.h"

#include "platform/core/Log.h"

namespace wh {

void GlSceneTarget::Bind(int width, int height) {
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // The framebuffer is already bound here, so an unchanged size costs no reallocation. The
  // viewport is left to the caller.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("The scaled scene target {}x{} cannot be drawn into", width, height);
}

void GlSceneTarget::BlitToScreen(int screenWidth, int screenHeight) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A blit obeys the scissor rectangle, which would otherwise cut the picture.
  glDisable(GL_SCISSOR_TEST);
  // Only colour is copied, as GL allows linear filtering for no other buffer.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlSceneTarget::Release() {
  if (!fbo_) return;
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  // Clearing the size makes the next Bind() allocate storage again, even at the same size.
  width_ = height_ = 0;
}

}  // namespace wh
