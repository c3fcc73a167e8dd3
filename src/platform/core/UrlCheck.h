// Which links the game hands to the desktop: http and https with a host, and mailto with an
// address and at most a subject and a body. Nothing that could hide what the link is (invisible
// spaces, bidi controls, control characters, raw or percent-escaped) and nothing over-long.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wh {

class UrlCheck {
 public:
  // The longest link every browser and mail client is known to take whole.
  static constexpr size_t kMaximumLength = 2048;
  // How much of a refused link a log line shows.
  static constexpr size_t kLoggedPrefixLength = 120;

  // Whether `url` may be opened; on refusal `reason` says why.
  static bool IsOpenable(std::string_view url, std::string* reason = nullptr);
  // The link as a log line may show it: whole when short, else its first bytes (cut between
  // characters).
  static std::string LoggablePrefix(std::string_view url);
};

}  // namespace wh
