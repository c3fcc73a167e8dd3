// Reading and parsing of content JSON, with errors that name the path and the parser's place.
#include "platform/core/ResourceLoader.h"

#include <fmt/std.h>  // formatting of std::filesystem::path

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"

#ifndef WHEELHAVEN_CONTENT_DIR
#define WHEELHAVEN_CONTENT_DIR "content"
#endif

namespace wh {

namespace fs = std::filesystem;

ResourceLoader::ResourceLoader(fs::path contentDir) : contentDir_(std::move(contentDir)) {}

fs::path ResourceLoader::DefaultContentDir() {
  const char* fromEnv = std::getenv("WHEELHAVEN_CONTENT_DIR");
  if (fromEnv && fromEnv[0] != '\0') return fs::path(fromEnv);
  return fs::path(WHEELHAVEN_CONTENT_DIR);
}

bool ResourceLoader::IsValidRelativePath(std::string_view path, std::string* reason) {
  auto refuse = [&](std::string why) {
    if (reason) *reason = std::move(why);
    return false;
  };
  if (path.empty()) return refuse("it is empty");
  if (path.front() == '/') return refuse("it is absolute");
  if (path.find('\0') != std::string_view::npos) return refuse("it contains a NUL byte");
  size_t start = 0;
  while (true) {
    size_t end = path.find('/', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty()) return refuse("it has an empty component");
    if (part == "." || part == "..") return refuse(fmt::format("it has a \"{}\" component", part));
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::optional<nlohmann::json> ResourceLoader::LoadJson(std::string_view resourcePath,
                                                       std::string* error) const {
  return Load("resource", contentDir_ / "resources", resourcePath, error);
}

std::optional<nlohmann::json> ResourceLoader::LoadContentJson(std::string_view relativeFile,
                                                              std::string* error) const {
  return Load("content file", contentDir_, relativeFile, error);
}

std::optional<nlohmann::json> ResourceLoader::Load(std::string_view what, const fs::path& base,
                                                   std::string_view path,
                                                   std::string* error) const {
  auto fail = [&](std::string message) -> std::optional<nlohmann::json> {
    if (error) {
      *error = std::move(message);
    } else {
      Log::Warning("{}", message);
    }
    return std::nullopt;
  };

  std::string reason;
  if (!IsValidRelativePath(path, &reason)) {
    return fail(fmt::format("{} path {:?} is refused: {}", what, path, reason));
  }
  const fs::path file = base / (std::string(path) + ".json");
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) {
    return fail(fmt::format("{} {:?} not found: {} does not exist", what, path, file));
  }
  if (!fs::is_regular_file(status)) {
    return fail(fmt::format("{} {:?} is not a file: {}", what, path, file));
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return fail(
        fmt::format("cannot read {} {:?} from {}: {}", what, path, file, std::strerror(errno)));
  }
  std::string text(std::istreambuf_iterator<char>(in), {});
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    return fail(fmt::format("{} is not valid JSON (byte {}): {}", file, e.byte, e.what()));
  }
}

}  // namespace wh
