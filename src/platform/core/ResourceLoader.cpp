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
#include "platform/core/SettingsReader.h"

#ifndef WHEELHAVEN_CONTENT_DIR
#define WHEELHAVEN_CONTENT_DIR "content"
#endif

namespace wh {

namespace fs = std::filesystem;

namespace {

// Thrown by the parser callback to stop at the first value nested too deeply.
struct NestedTooDeeply {};

// Says why in `error`, or in a logged warning when there is nowhere to put it.
std::optional<nlohmann::json> Fail(std::string* error, std::string message) {
  if (error) {
    *error = std::move(message);
  } else {
    Log::Warning("{}", message);
  }
  return std::nullopt;
}

}  // namespace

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
  std::string reason;
  if (!IsValidRelativePath(path, &reason)) {
    return Fail(error, fmt::format("{} path {:?} is refused: {}", what, path, reason));
  }
  const fs::path file = base / (std::string(path) + ".json");
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) {
    return Fail(error, fmt::format("{} {:?} not found: {} does not exist", what, path, file));
  }
  if (!fs::is_regular_file(status)) {
    return Fail(error, fmt::format("{} {:?} is not a file: {}", what, path, file));
  }
  const uintmax_t bytes = fs::file_size(file, ec);
  if (!ec && bytes > kMaxFileBytes) {
    return Fail(error,
                fmt::format("{} {:?} is {} bytes long, more than the {} a content file may hold",
                            what, path, bytes, kMaxFileBytes));
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return Fail(error, fmt::format("cannot read {} {:?} from {}: {}", what, path, file,
                                   std::strerror(errno)));
  }
  std::string text(std::istreambuf_iterator<char>(in), {});
  return Parse(text, file, error);
}

std::optional<nlohmann::json> ResourceLoader::Parse(std::string_view text, const fs::path& file,
                                                    std::string* error) {
  // Content is a few levels deep; the limit keeps anything that walks a document recursively
  // (comparisons, copies, writing it out) well inside the stack. The last key read places an
  // error that the library reports without a position (a number too large for a double).
  std::string lastKey;
  const nlohmann::json::parser_callback_t watch =
      [&lastKey](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (depth >= kMaxDepth) throw NestedTooDeeply{};
        if (event == nlohmann::json::parse_event_t::key) lastKey = parsed.get<std::string>();
        return true;
      };
  auto where = [&lastKey] {
    return lastKey.empty() ? std::string()
                           : fmt::format(" (after the key {:?})", Abbreviate(lastKey));
  };
  try {
    return nlohmann::json::parse(text, watch);
  } catch (const NestedTooDeeply&) {
    return Fail(
        error, fmt::format("{} nests values more than {} levels deep{}", file, kMaxDepth, where()));
  } catch (const nlohmann::json::exception& e) {
    // The library's message quotes the token it stopped at, which may be any length.
    return Fail(
        error, fmt::format("{} is not valid JSON: {}{}", file, Abbreviate(e.what(), 240), where()));
  } catch (const std::exception& e) {
    return Fail(error, fmt::format("{} could not be read: {}", file, Abbreviate(e.what(), 240)));
  }
}

}  // namespace wh
