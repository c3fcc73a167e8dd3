// Paints a traffic car's livery into a texture laid over each face of its body (bottom of the
// image at the sill): plain paint, a side stripe, two tones, a band of checks, or lettering
// with a line beneath it. The same design and seed give the same pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Color.h"

namespace wh {

class Texture2D;

struct LiveryDesign {
  enum class Pattern { Plain, Stripe, TwoTone, Checker, Lettering };
  Pattern pattern = Pattern::Plain;
  Color base = Color::White();
  Color accent = Color::Black();
  std::string text;  // lettering only: capitals, digits, space and "&-."
};

class LiveryPainter {
 public:
  static constexpr int kWidth = 128;
  static constexpr int kHeight = 64;

  static std::shared_ptr<Texture2D> Paint(const LiveryDesign& design, uint64_t seed);
  // Whether the lettering can draw `c`.
  static bool HasGlyph(char c);
  static std::optional<LiveryDesign::Pattern> PatternFromName(std::string_view name);
};

}  // namespace wh
