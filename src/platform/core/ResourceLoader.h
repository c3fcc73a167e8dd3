// Loads the JSON data the builders read: settings resources under <content>/resources/ and
// data tables directly under <content>/, both by '/'-separated paths without ".json".
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace wh {

class ResourceLoader {
 public:
  explicit ResourceLoader(std::filesystem::path contentDir);

  // $WHEELHAVEN_CONTENT_DIR when set, else the content directory of the source tree.
  static std::filesystem::path DefaultContentDir();
  const std::filesystem::path& ContentDir() const { return contentDir_; }

  // "<content>/resources/<resourcePath>.json", e.g. "Torv Assets/Torv_Settings". Paths may
  // hold spaces; absolute ones and empty, "." or ".." components are refused. On any failure
  // (missing, unreadable, not JSON, too deep, too long) returns nullopt and says why in
  // `error`, or in a logged warning when `error` is null; it never throws.
  std::optional<nlohmann::json> LoadJson(std::string_view resourcePath,
                                         std::string* error = nullptr) const;
  // "<content>/<relativeFile>.json", e.g. "levels" or "buses/city", by the same rules.
  std::optional<nlohmann::json> LoadContentJson(std::string_view relativeFile,
                                                std::string* error = nullptr) const;

  // Whether `path` is a relative, '/'-separated path that stays inside its directory; on
  // refusal `reason` says why.
  static bool IsValidRelativePath(std::string_view path, std::string* reason = nullptr);

  // Parses the text of `file`; never throws. Documents nested deeper than kMaxDepth are refused
  // (and files longer than kMaxFileBytes are never read); no error quotes more than a short
  // piece of the text.
  static std::optional<nlohmann::json> Parse(std::string_view text,
                                             const std::filesystem::path& file,
                                             std::string* error = nullptr);
  static constexpr int kMaxDepth = 64;
  static constexpr size_t kMaxFileBytes = 16u << 20;

 private:
  std::optional<nlohmann::json> Load(std::string_view what, const std::filesystem::path& base,
                                     std::string_view path, std::string* error) const;

  std::filesystem::path contentDir_;
};

}  // namespace wh
