// What the fuzz targets share: a directory of their own for the files a loader reads (content
// files, a store), made once per process below $WHEELHAVEN_FUZZ_SCRATCH, else in
// memory-backed storage when there is some, and removed at a normal exit; and the bytes of an
// input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace wh::fuzz {

class FuzzScratchDir {
 public:
  // The process's directory; the first call makes it and silences the engine's log (a
  // warning per input would be most of a run's time, and no finding is in the log).
  static const std::filesystem::path& Path();
  // Writes `bytes` to `relative` below the directory, making the folders on the way.
  static std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes);
  // Removes everything below the directory and keeps the directory.
  static void Clear();
};

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace wh::fuzz
