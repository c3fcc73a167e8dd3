// PNG files for screenshots and images, through stb.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wh {

struct Image {
  int width = 0;
  int height = 0;
  // RGBA bytes, top row first.
  std::vector<uint8_t> rgba;
};

class ImageFile {
 public:
  // Writes RGBA pixels (top row first, or bottom row first with `bottomUp`, as OpenGL reads
  // them). False with `error` naming the file when it cannot be written.
  static bool WritePng(const std::filesystem::path& file, int width, int height,
                       const uint8_t* rgba, bool bottomUp, std::string* error);
  // Reads any image stb understands as RGBA; nothing (and `error`) when unreadable.
  static std::optional<Image> Read(const std::filesystem::path& file, std::string* error);
};

}  // namespace wh
