/*
 * Reads two link settings from a JSON resource, builds mail links, and filters links by scheme
 * before the application gets them. LoadSettings passes each field to ReadLink with its own check,
 * and a default is replaced only once that check succeeds. The check for the feedback address
 * builds a whole mail link with MailTo, so the address is tried inside a link as well as alone.
 * Open repeats just the scheme test and leaves the rest to the application. A refused check gives
 * its reason through a string pointer, which the warning then quotes.
 */
#include "platform/core/ExternalLinks.h"

#include <fmt/format.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/ResourceLoader.h"
#include "platform/core/UrlCheck.h"

namespace wh {
namespace {

// Compares plain ASCII ranges, so the answer does not depend on the locale; bytes from 0x80 up
// fail and get escaped.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Lower-cases ASCII letters so that "HTTPS:" compares equal to "https". Text without a colon, or
// starting with one, gives an empty scheme.
std::string SchemeOf(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return {};
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return scheme;
}

// Reads one string field; a wrong one is logged and leaves `out` as it was.
void ReadLink(const nlohmann::json& record, const char* key, std::string& out,
              bool (*check)(std::string_view, std::string*)) {
  const auto it = record.find(key);
  if (it == record.end()) return;
  const std::string file = fmt::format("resources/{}.json", ExternalLinks::kSettingsResource);
  if (!it->is_string()) {
    Log::Warning("{}: \"{}\" is not a string; using {:?}", file, key, out);
    return;
  }
  const std::string value = it->get<std::string>();
  std::string why;
  if (!check(value, &why)) {
    Log::Warning("{}: \"{}\" {:?} cannot be opened ({}); using {:?}", file, key,
                 UrlCheck::LoggablePrefix(value), why, out);
    return;
  }
  // Assigned last, so both warnings above can still print the value that stays in force.
  out = value;
}

// The address is tested first because MailTo inserts it unescaped: a '?' in it would start the
// parameters early. The fixed subject only completes the link for the second test.
bool IsUsableFeedbackAddress(std::string_view address, std::string* why) {
  if (!ExternalLinks::IsMailAddress(address, why)) return false;
  return UrlCheck::IsOpenable(ExternalLinks::MailTo(address, "Wheelhaven"), why);
}

bool IsUsableStorePage(std::string_view url, std::string* why) {
  // Stricter than HasOpenableScheme, which would also accept mailto. `why` is written without a
  // null test, so the caller must pass a string.
  if (SchemeOf(url) != "https") {
    *why = "the store page must be an https link";
    return false;
  }
  return UrlCheck::IsOpenable(url, why);
}

}  // namespace

ExternalLinks::Settings ExternalLinks::LoadSettings(const ResourceLoader& resources) {
  Settings settings;
  const std::filesystem::path file =
      resources.ContentDir() / "resources" / (std::string(kSettingsResource) + ".json");
  // The error_code overload does not throw; a failed lookup counts as a missing file and quietly
  // keeps the defaults.
  std::error_code ignored;
  if (!std::filesystem::exists(file, ignored)) return settings;
  const std::optional<nlohmann::json> json = resources.LoadJson(kSettingsResource);
  if (!json) return settings;  // the loader has said why
  if (!json->is_object()) {
    Log::Warning("resources/{}.json is not an object; using the default links", kSettingsResource);
    return settings;
  }
  // The fields are independent: a bad address keeps its default while a good store page is still
  // taken.
  ReadLink(*json, "feedbackAddress", settings.feedbackAddress, IsUsableFeedbackAddress);
  ReadLink(*json, "storePage", settings.storePage, IsUsableStorePage);
  return settings;
}

std::string ExternalLinks::EscapeUriString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Works byte by byte, unsigned so that a byte such as 0xC3 prints as two hex digits: "A&B"
  // becomes "A%26B", and a two-byte UTF-8 letter becomes two escapes.
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

std::string ExternalLinks::MailTo(std::string_view address, std::string_view subject) {
  return fmt::format("mailto:{}?subject={}", address, EscapeUriString(subject));
}

bool ExternalLinks::IsMailAddress(std::string_view address, std::string* reason) {
  auto refuse = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  const size_t at = address.find('@');
  // The second search starts just past the first '@', so "a@b@c" is refused.
  if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) {
    return refuse("an address has exactly one '@'");
  }
  if (at == 0 || at + 1 == address.size()) return refuse("an address needs a name and a domain");
  // The cast to unsigned char matters where char is signed: without it, bytes from 0x80 up would
  // be negative and be refused as controls.
  for (char c : address) {
    // '?', '&', '#' and '%' would end the address or hide parameters; ',' would add recipients.
    if (c == '?' || c == '&' || c == '#' || c == '%' || c == ',' || c == '/' || c == ':' ||
        static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
      return refuse("an address has no spaces, controls or any of ? & # % , / :");
    }
  }
  return true;
}

bool ExternalLinks::HasOpenableScheme(std::string_view url, std::string* reason) {
  const std::string scheme = SchemeOf(url);
  if (scheme == "https" || scheme == "mailto") return true;
  if (reason) {
    *reason = scheme.empty() ? "it has no scheme"
                             : fmt::format("only https and mailto links are opened, not {:?}",
                                           UrlCheck::LoggablePrefix(scheme));
  }
  return false;
}

bool ExternalLinks::Open(Application& application, std::string_view url) {
  std::string why;
  if (!HasOpenableScheme(url, &why)) {
    Log::Warning("Refused to open link {:?}: {}", UrlCheck::LoggablePrefix(url), why);
    return false;
  }
  return application.OpenURL(url);
}

}  // namespace wh
