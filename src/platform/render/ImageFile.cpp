// PNG reading and writing with stb. Debian builds stb as a library (libstb, which Dear ImGui
// needs for its font rasteriser too), so the implementations come from there.
#include "platform/render/ImageFile.h"

#include <fmt/format.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace wh {

bool ImageFile::WritePng(const std::filesystem::path& file, int width, int height,
                         const uint8_t* rgba, bool bottomUp, std::string* error) {
  if (width <= 0 || height <= 0 || !rgba) {
    if (error)
      *error = fmt::format("cannot write '{}': empty image ({}x{})", file.string(), width, height);
    return false;
  }
  std::error_code ec;
  // The error code overload keeps a failed directory creation from throwing; the write below then
  // fails and reports the file.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Widened before multiplying, so the byte offsets below are computed in size_t rather than int.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped;
  // The PNG writer takes the top row first, so rows are copied in reverse: with height 3, row 0
  // comes from row 2. The pointer then refers to the local copy, which is declared outside this
  // block because it must last until the write is done. The caller's pixels stay untouched.
  if (bottomUp) {
    flipped.resize(stride * height);
    for (int y = 0; y < height; ++y)
      std::memcpy(flipped.data() + stride * y, rgba + stride * (height - 1 - y), stride);
    rgba = flipped.data();
  }
  const int ok =
      stbi_write_png(file.string().c_str(), width, height, 4, rgba, static_cast<int>(stride));
  if (!ok) {
    if (error) *error = fmt::format("cannot write '{}'", file.string());
    return false;
  }
  return true;
}

std::optional<Image> ImageFile::Read(const std::filesystem::path& file, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb convert to RGBA whatever channels the file holds, so the buffer is w * h
  // * 4 bytes, as the copy below expects.
  stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    if (error)
      *error = fmt::format("cannot read image '{}': {}", file.string(), stbi_failure_reason());
    return std::nullopt;
  }
  Image image;
  image.width = w;
  image.height = h;
  // The pixels are copied into the image's own vector, so stb's buffer can be released straight
  // away.
  image.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace wh
