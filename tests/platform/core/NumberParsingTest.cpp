// Typed numbers: the whole text is one finite number of the asked kind, or nothing.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/NumberParsing.h"

namespace wh {
namespace {

// Each text goes through the three parsers, which may disagree: a text can be a valid double yet
// too large for float or not a whole number.
TEST(NumberParsing, OnlyWholeFiniteNumbersOfTheAskedKindAreRead) {
  struct Case {
    const char* text;
    std::optional<double> number;  // ParseFiniteNumber
    bool isFloat;                  // ParseFiniteFloat gives the same number
    std::optional<long long> whole;
  };
  // "1e3" is a number but not accepted as whole, since the exponent form is refused there. The
  // smallest 64-bit integer parses, while 9223372036854775808 is one above the largest and gives
  // nothing. Surrounding spaces, trailing letters and hex are refused by all three.
  const Case cases[] = {
      {"3", 3.0, true, 3},
      {"-0.25", -0.25, true, std::nullopt},
      {"1e3", 1000.0, true, std::nullopt},
      {"1e39", 1e39, false, std::nullopt},  // beyond float
      {"-9223372036854775808", -9223372036854775808.0, true, INT64_MIN},
      {"9223372036854775808", 9223372036854775808.0, true, std::nullopt},
      {"nan", std::nullopt, false, std::nullopt},
      {"-inf", std::nullopt, false, std::nullopt},
      {"infinity", std::nullopt, false, std::nullopt},
      {"1e400", std::nullopt, false, std::nullopt},
      {"", std::nullopt, false, std::nullopt},
      {" 3", std::nullopt, false, std::nullopt},
      {"3 ", std::nullopt, false, std::nullopt},
      {"3x", std::nullopt, false, std::nullopt},
      {"0x10", std::nullopt, false, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseFiniteNumber(c.text), c.number) << c.text;
    const std::optional<float> f = ParseFiniteFloat(c.text);
    EXPECT_EQ(f.has_value(), c.isFloat) << c.text;
    // Compares values only when both exist; the presence of the float was already checked above.
    if (f && c.number) EXPECT_FLOAT_EQ(*f, static_cast<float>(*c.number)) << c.text;
    EXPECT_EQ(ParseWholeNumber(c.text), c.whole) << c.text;
  }
}

}  // namespace
}  // namespace wh
