/*
 * Renames an unusable file within its own directory to a time-stamped name, trying numbered
 * variants until one is free. Move builds each candidate and RenameNoReplace refuses to overwrite,
 * so an occupied name comes back as EEXIST and leads to the next attempt. The SQLite companions
 * follow only after the main file has moved.
 */
#include "platform/store/StoreFileAside.h"

#include <fcntl.h>  // AT_FDCWD
#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <cstdio>  // renameat2
#include <cstring>
#include <ctime>
#include <system_error>

namespace wh {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames without replacing anything already at `to`. Returns 0 or an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse to replace by itself; check first instead.
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link at the target also counts as taken.
  if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Appends to the whole name instead of replacing the extension, because SQLite names its
// companions that way: progress.sqlite gives progress.sqlite-wal.
fs::path WithSuffix(const fs::path& file, const char* suffix) {
  return fs::path(file.string() + suffix);
}

}  // namespace

fs::path StoreFileAside::Move(const fs::path& file, std::string* error) {
  const std::string base = file.filename().string() + ".corrupt-" + TimeStamp();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const fs::path target =
        file.parent_path() / (attempt == 0 ? base : fmt::format("{}-{}", base, attempt));
    const int err = RenameNoReplace(file, target);
    if (err == EEXIST) continue;
    if (err != 0) {
      *error = std::strerror(err);
      return {};
    }
    for (const char* suffix : kCompanions) {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(WithSuffix(file, suffix), ec))) {
        RenameNoReplace(WithSuffix(file, suffix), WithSuffix(target, suffix));
      }
    }
    return target;
  }
  *error = "every name for the moved-aside copy is taken";
  return {};
}

}  // namespace wh
