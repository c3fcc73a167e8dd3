/*
 * Converts colours between hex text, float components and bytes, and checks interpolation at and
 * beyond its ends. Parsed colours are compared as Color32, so the expectations can be written as
 * whole bytes. The cases also pin down how out-of-range components are clamped and how halves are
 * rounded.
 */
#include <gtest/gtest.h>

#include "platform/core/Color.h"

namespace wh {

TEST(Color, FromHexAcceptsSixOrEightDigitsOnly) {
  struct Case {
    const char* text;
    std::optional<Color32> expected;
  };
  for (const Case& c : std::initializer_list<Case>{{"#FFBC36", Color32(255, 188, 54, 255)},
                                                   {"#ffbc3680", Color32(255, 188, 54, 128)},
                                                   {"00ff00", Color32(0, 255, 0, 255)},
                                                   {"#000000", Color32(0, 0, 0, 255)},
                                                   {"#12345", std::nullopt},
                                                   {"#1234567", std::nullopt},
                                                   {"#GG0000", std::nullopt},
                                                   {"#12 456", std::nullopt},
                                                   {"", std::nullopt},
                                                   {"#", std::nullopt},
                                                   {"red", std::nullopt}}) {
    const std::optional<Color> parsed = Color::FromHex(c.text);
    // Stops the test on a mismatch, so that the expected value is not read when there is none.
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
    if (parsed) {
      EXPECT_EQ(Color32::FromColor(*parsed), *c.expected) << c.text;
    }
  }
}

TEST(Color, ToHexRoundTripsAndClamps) {
  for (const char* text : {"#FFBC36", "#0A0B0C", "#FFFFFF"}) {
    EXPECT_EQ(Color::FromHex(text)->ToHex(), text);
  }
  EXPECT_EQ(Color::FromHex("#10203040")->ToHex(true), "#10203040");
  // The components clamp to 1, 0, 0.5 and 0. The half becomes 127.5, which rounds up to 128, or 80
  // in hex.
  EXPECT_EQ(Color(1.5f, -1, 0.5f, 0).ToHex(true), "#FF008000");
  EXPECT_EQ(Color::Red().ToHex(true), "#FF0000FF");
}

TEST(Color, LerpClampsAndColor32Rounds) {
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3), Color::White());
  EXPECT_EQ(Color::Lerp(Color::Clear(), Color::Red(), -1), Color::Clear());
  // Without clamping, a factor of 2 doubles the step from black to gray and lands on white, with
  // alpha staying at 1.
  EXPECT_EQ(Color::LerpUnclamped(Color::Black(), Color::Gray(), 2), Color::White());
  // 0.49 of a byte step rounds down to 0, and 2 is clamped to 255.
  EXPECT_EQ(Color32::FromColor({0.5f, 1.0f / 255 * 0.49f, 2, 0}), Color32(128, 0, 255, 0));
  EXPECT_EQ(Color32(255, 0, 0, 255).Packed(), 0xFF0000FFu);
  EXPECT_EQ(Color::White() * Color(0.5f, 0.25f, 1, 1), Color(0.5f, 0.25f, 1, 1));
}

}  // namespace wh
