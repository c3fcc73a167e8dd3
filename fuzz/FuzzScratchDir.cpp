#include "FuzzScratchDir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace wh::fuzz {
namespace {

namespace fs = std::filesystem;

// libFuzzer ends a timed run with _Exit, past the clean-up at exit, so scripts/fuzz names a
// directory of its own to hold these and removes it afterwards. Loaders that sync every write
// (the store) run ten times faster on tmpfs.
fs::path ScratchBase() {
  if (const char* chosen = std::getenv("WHEELHAVEN_FUZZ_SCRATCH"); chosen && *chosen) {
    return chosen;
  }
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

fs::path MakeDir() {
  std::string pattern = (ScratchBase() / "wheelhaven-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
  return pattern;
}

}  // namespace

const fs::path& FuzzScratchDir::Path() {
  static const fs::path path = [] {
    Log::SetConsoleEnabled(false);
    fs::path made = MakeDir();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Path(), ec);
    });
    return made;
  }();
  return path;
}

fs::path FuzzScratchDir::Write(const fs::path& relative, std::string_view bytes) {
  const fs::path file = Path() / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

void FuzzScratchDir::Clear() {
  for (const auto& entry : fs::directory_iterator(Path())) fs::remove_all(entry.path());
}

}  // namespace wh::fuzz
