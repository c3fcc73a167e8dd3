// Number texts for the interface: whole numbers with thousands separators, fixed decimals,
// and the two ways cash is shown. Independent of the process locale.
#pragma once

#include <string>

namespace wh {

// Whole number with "," every three digits: 12500 -> "12,500", -1000 -> "-1,000".
std::string FormatN0(long long value);
// Thousands separators and exactly `decimals` decimals (0..15, clamped): 1250.5 -> "1,250.50".
std::string FormatN(double value, int decimals);
// Exactly `decimals` decimals, no separators: 1250.5 -> "1250.50".
std::string FormatF(double value, int decimals);
inline std::string FormatF0(double value) {
  return FormatF(value, 0);
}

// Both round halves away from zero on the number as written in shortest form (so 2.5 -> "3",
// -2.5 -> "-3" and 1.005 -> "1.01" with two decimals), and a result of zero has no minus sign.
// NaN gives "NaN" and infinities "Infinity" / "-Infinity".

// Cash in a level: "1,250$".
std::string FormatCashLevel(long long amount);
// Cash in the main menu: "$ 12,500".
std::string FormatCashMenu(long long amount);

}  // namespace wh
