// Hex text for colours.
#include "platform/core/Color.h"

#include <fmt/format.h>

namespace wh {

namespace {

// Gives 0 to 15, or -1 for a non-hex character, which FromHex detects as negative.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six-digit text yields an opaque colour.
  std::uint8_t bytes[4] = {0, 0, 0, 255};
  // The length is 6 or 8 here, so text[i + 1] stays in range.
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "F8" gives 15 * 16 + 8 = 248.
    bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Color32(bytes[0], bytes[1], bytes[2], bytes[3]).ToColor();
}

std::string Color::ToHex(bool withAlpha) const {
  // Color32 rounds each channel, so 0.5 becomes 128 and prints as "80".
  const Color32 c = Color32::FromColor(*this);
  if (withAlpha) return fmt::format("#{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
  return fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

}  // namespace wh
