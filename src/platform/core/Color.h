// Colours as linear 0..1 floats (Color) and as bytes (Color32), with "#RRGGBB[AA]" text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/MathUtil.h"

namespace wh {

struct Color32;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  // A warm yellow rather than pure (1, 1, 0), which looks greenish on screen.
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Cyan() { return {0, 1, 1, 1}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  static Color LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
  }
  static Color Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
  }

  // Parses "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out; hex digits in either case).
  // Anything else gives no colour.
  static std::optional<Color> FromHex(std::string_view text);
  // "#RRGGBB", or "#RRGGBBAA" with the alpha; channels are clamped to 0..1 first.
  std::string ToHex(bool withAlpha = false) const;

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  float MaxColorComponent() const { return Mathf::Max(r, Mathf::Max(g, b)); }
};

constexpr Color operator+(const Color& x, const Color& y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Component-wise product, as a tint.
constexpr Color operator*(const Color& x, const Color& y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, const Color& c) {
  return c * s;
}
constexpr Color operator/(const Color& c, float s) {
  return {c.r / s, c.g / s, c.b / s, c.a / s};
}
// Equal to within what a byte per channel can show apart.
inline bool operator==(const Color& x, const Color& y) {
  constexpr float kTolerance = 0.5f / 255.0f;
  return Mathf::Abs(x.r - y.r) < kTolerance && Mathf::Abs(x.g - y.g) < kTolerance &&
         Mathf::Abs(x.b - y.b) < kTolerance && Mathf::Abs(x.a - y.a) < kTolerance;
}
inline bool operator!=(const Color& x, const Color& y) {
  return !(x == y);
}

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  // Channels clamped to 0..1 and rounded to the nearest byte; NaN reads as 0.
  static Color32 FromColor(const Color& c) {
    auto byte = [](float v) {
      return static_cast<std::uint8_t>((v == v ? Mathf::Clamp01(v) : 0.0f) * 255.0f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  }
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  // Packed as 0xAABBGGRR: bytes r, g, b, a in memory order on little-endian machines.
  constexpr std::uint32_t Packed() const {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b) << 16 | static_cast<std::uint32_t>(a) << 24;
  }
  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace wh
