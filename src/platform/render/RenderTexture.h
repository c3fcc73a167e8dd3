// A texture a camera draws into (the minimap), which the interface can then show.
#pragma once

#include <cstdint>

namespace wh {

class RenderTexture {
 public:
  RenderTexture(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // The backend's texture name (an OpenGL texture), 0 until the first frame drew into it and
  // always 0 headless. For Dear ImGui: ImGui::Image((ImTextureID)(intptr_t)NativeTexture(),
  // size, ImVec2(0, 1), ImVec2(1, 0)) — the image is stored bottom row first.
  uintptr_t NativeTexture() const { return nativeTexture_; }
  void SetNativeTexture(uintptr_t handle) { nativeTexture_ = handle; }

 private:
  int width_;
  int height_;
  uintptr_t nativeTexture_ = 0;
};

}  // namespace wh
