/*
 * Checks how numbers become text: grouped or plain digits, a currency sign after or before the
 * amount, rounding to a number of decimals, and names for values that are not finite. Each table
 * row gives one value with its expected text from the related formatters, so they are held to the
 * same rounding and sign rules.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/core/NumberFormat.h"

namespace wh {

TEST(NumberFormat, WholeNumbersWithThousandsSeparators) {
  struct Case {
    long long value;
    const char* n0;
    const char* level;
    const char* menu;
  };
  // The minus sign stays next to the digits, so the menu form is "$ -30", and it does not count
  // towards a group of three.
  for (const Case& c :
       std::initializer_list<Case>{{0, "0", "0$", "$ 0"},
                                   {999, "999", "999$", "$ 999"},
                                   {1000, "1,000", "1,000$", "$ 1,000"},
                                   {12500, "12,500", "12,500$", "$ 12,500"},
                                   {100000, "100,000", "100,000$", "$ 100,000"},
                                   {1234567, "1,234,567", "1,234,567$", "$ 1,234,567"},
                                   {-30, "-30", "-30$", "$ -30"},
                                   {-1000, "-1,000", "-1,000$", "$ -1,000"},
                                   {-999999, "-999,999", "-999,999$", "$ -999,999"}}) {
    EXPECT_EQ(FormatN0(c.value), c.n0);
    EXPECT_EQ(FormatCashLevel(c.value), c.level);
    EXPECT_EQ(FormatCashMenu(c.value), c.menu);
  }
  // The magnitude of the smallest value does not fit in a long long, so formatting by plain
  // negation would overflow.
  EXPECT_EQ(FormatN0(LLONG_MIN), "-9,223,372,036,854,775,808");
  EXPECT_EQ(FormatN0(LLONG_MAX), "9,223,372,036,854,775,807");
}

TEST(NumberFormat, DecimalsRoundHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* n;
    const char* f;
  };
  // Ties follow the decimal text, not the stored bits: 1.005 is held slightly below that value yet
  // gives 1.01. Rounding can add a group, as 999.5 becomes 1,000. A result of zero loses its minus
  // sign, and negative decimals count as 0.
  for (const Case& c : std::initializer_list<Case>{
           {1250.5, 2, "1,250.50", "1250.50"},
           {0, 0, "0", "0"},
           {0, 2, "0.00", "0.00"},
           {2.5, 0, "3", "3"},
           {3.5, 0, "4", "4"},
           {-2.5, 0, "-3", "-3"},
           {0.5, 0, "1", "1"},
           {1.005, 2, "1.01", "1.01"},
           {1.004999, 2, "1.00", "1.00"},
           {999.5, 0, "1,000", "1000"},
           {999.994, 2, "999.99", "999.99"},
           {999.995, 2, "1,000.00", "1000.00"},
           {-0.4, 0, "0", "0"},
           {-0.004, 2, "0.00", "0.00"},
           {0.0001234, 5, "0.00012", "0.00012"},
           {0.000005, 5, "0.00001", "0.00001"},
           {0.000004, 5, "0.00000", "0.00000"},
           {123.456, 1, "123.5", "123.5"},
           {-1234567.891, 2, "-1,234,567.89", "-1234567.89"},
           {1e20, 0, "100,000,000,000,000,000,000", "100000000000000000000"},
           {42, -3, "42", "42"}}) {
    EXPECT_EQ(FormatN(c.value, c.decimals), c.n) << c.value << " with " << c.decimals;
    EXPECT_EQ(FormatF(c.value, c.decimals), c.f) << c.value << " with " << c.decimals;
  }
  EXPECT_EQ(FormatF0(66.6), "67");
  EXPECT_EQ(FormatF0(-66.4), "-66");
}

TEST(NumberFormat, NonFiniteValuesHaveNames) {
  EXPECT_EQ(FormatF(std::nan(""), 2), "NaN");
  EXPECT_EQ(FormatN(INFINITY, 0), "Infinity");
  EXPECT_EQ(FormatF0(-INFINITY), "-Infinity");
}

}  // namespace wh
