// Links are checked as the opener will see them: percent-escapes decoded and the bytes read as
// UTF-8, so "%E2%80%AE" is as refused as the right-to-left override it spells.
#include "platform/core/UrlCheck.h"

#include <fmt/format.h>

#include <optional>

namespace wh {
namespace {

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Nothing when an escape is not '%' and two hex digits.
std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

// The next code point of strict UTF-8 (no overlong forms, no surrogates); nothing when invalid.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t cp = 0, minimum = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (i + length > text.size()) return std::nullopt;
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += length;
  return cp;
}

// Controls, every space but the plain one, and the invisible format characters (zero-width
// ones, bidi embeddings, overrides and isolates, the byte-order mark, tags).
bool IsHidingCharacter(char32_t cp) {
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kRefused[] = {
      {0x0000, 0x001F}, {0x007F, 0x009F}, {0x00A0, 0x00A0}, {0x00AD, 0x00AD}, {0x061C, 0x061C},
      {0x1680, 0x1680}, {0x180E, 0x180E}, {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x2064},
      {0x2066, 0x206F}, {0x3000, 0x3000}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0xE0000, 0xE007F},
  };
  for (const Range& r : kRefused) {
    if (cp >= r.first && cp <= r.last) return true;
  }
  return false;
}

// Checks one part of a link once decoded. A mail body may break lines (CR LF, as mail does).
bool DecodedPartIsClean(std::string_view part, bool lineBreaksAllowed, std::string* why) {
  const std::optional<std::string> decoded = PercentDecoded(part);
  if (!decoded) {
    *why = "it has a '%' that is not followed by two hex digits";
    return false;
  }
  for (size_t i = 0; i < decoded->size();) {
    const std::optional<char32_t> cp = NextCodePoint(*decoded, i);
    if (!cp) {
      *why = "it is not valid UTF-8 once its %-escapes are decoded";
      return false;
    }
    if (lineBreaksAllowed && (*cp == '\r' || *cp == '\n')) continue;
    if (IsHidingCharacter(*cp)) {
      *why = fmt::format("it contains U+{:04X}, a control character or an invisible space",
                         static_cast<uint32_t>(*cp));
      return false;
    }
  }
  return true;
}

// mailto:ADDRESS[?subject=...&body=...]: nothing else (no attach, cc or bcc).
bool MailLinkIsClean(std::string_view rest, std::string* why) {
  const size_t question = rest.find('?');
  const std::string_view address = rest.substr(0, question);
  if (address.empty()) {
    *why = "it has no address";
    return false;
  }
  if (!DecodedPartIsClean(address, false, why)) return false;
  if (question == std::string_view::npos) return true;
  std::string_view query = rest.substr(question + 1);
  while (true) {
    const size_t amp = query.find('&');
    const std::string_view field = query.substr(0, amp);
    const size_t equals = field.find('=');
    // Names are taken as written: an escaped name ("%61ttach") is refused, not decoded.
    const std::string_view name = field.substr(0, equals);
    const std::string lower = AsciiLower(name);
    if (equals == std::string_view::npos || (lower != "subject" && lower != "body")) {
      *why = fmt::format("mailto parameter {:?} is not allowed (only subject and body are)", name);
      return false;
    }
    if (!DecodedPartIsClean(field.substr(equals + 1), lower == "body", why)) return false;
    if (amp == std::string_view::npos) return true;
    query.remove_prefix(amp + 1);
  }
}

}  // namespace

bool UrlCheck::IsOpenable(std::string_view url, std::string* reason) {
  std::string why;
  auto refuse = [&](std::string text) {
    if (reason) *reason = std::move(text);
    return false;
  };
  if (url.empty()) return refuse("it is empty");
  if (url.size() > kMaximumLength) {
    return refuse(fmt::format("it is {} bytes long, more than {}", url.size(), kMaximumLength));
  }
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) return refuse("it contains a space or a control character");
  }
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return refuse("it has no scheme");
  std::string scheme = AsciiLower(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/') {
      return refuse("it has no host");
    }
    if (!DecodedPartIsClean(rest, false, &why)) return refuse(why);
    return true;
  }
  if (scheme == "mailto") {
    if (!MailLinkIsClean(rest, &why)) return refuse(why);
    return true;
  }
  return refuse(
      fmt::format("only http, https and mailto links are opened, not {:?}", url.substr(0, colon)));
}

std::string UrlCheck::LoggablePrefix(std::string_view url) {
  if (url.size() <= kLoggedPrefixLength) return std::string(url);
  size_t cut = kLoggedPrefixLength;
  // Back off to the start of a UTF-8 sequence, so the prefix ends on a whole character.
  while (cut > 0 && (static_cast<unsigned char>(url[cut]) & 0xC0) == 0x80) --cut;
  return std::string(url.substr(0, cut));
}

}  // namespace wh
