// The two links the game hands to the desktop, the feedback mail and the store page: their
// settings (a content resource, with defaults), the mail link with its subject escaped, and a
// gate that lets only https and mailto links through to the application's opener.
#pragma once

#include <string>
#include <string_view>

namespace wh {

class Application;
class ResourceLoader;

class ExternalLinks {
 public:
  static constexpr const char* kSettingsResource = "ExternalLinks";
  static constexpr const char* kDefaultFeedbackAddress = "feedback@wheelhaven.example";
  static constexpr const char* kDefaultStorePage = "https://wheelhaven.example/store";

  struct Settings {
    std::string feedbackAddress = kDefaultFeedbackAddress;
    std::string storePage = kDefaultStorePage;
  };

  // <content>/resources/ExternalLinks.json: "feedbackAddress" and "storePage". A missing file
  // keeps the defaults; a field that is not a usable address or https link is logged, naming
  // the file, the field and why, and keeps its default.
  static Settings LoadSettings(const ResourceLoader& resources);

  // Percent-escapes every byte but the unreserved characters of a URI (letters, digits,
  // '-', '.', '_', '~'), so a subject cannot add parameters to the link it goes into.
  static std::string EscapeUriString(std::string_view text);
  // "mailto:" + address + "?subject=" + the subject escaped.
  static std::string MailTo(std::string_view address, std::string_view subject);
  // Whether `address` is one mailbox a mail link can name as written (one '@' between a local
  // part and a domain, nothing that would start the link's parameters); `reason` says why not.
  static bool IsMailAddress(std::string_view address, std::string* reason = nullptr);

  // Hands an https or mailto link to the application's opener (which checks it further, starts
  // the desktop's handler without a shell, or only records the link in headless runs). Any
  // other scheme is refused with a warning naming the link. Returns whether it was handed on.
  static bool Open(Application& application, std::string_view url);
  // Whether the scheme is one Open lets through; `reason` says why not.
  static bool HasOpenableScheme(std::string_view url, std::string* reason = nullptr);
};

}  // namespace wh
