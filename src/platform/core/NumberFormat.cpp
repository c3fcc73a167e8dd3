// Decimal rounding on the shortest exact digits of a double, then grouping.
#include "platform/core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace wh {

namespace {

// Inserts "," between groups of three in a string of digits.
std::string GroupThousands(std::string_view digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string Format(double value, int decimals, bool group) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;

  // Shortest digits that read back as this double, e.g. "1.005e+00": rounding those rather
  // than the binary value makes 1.005 round up as a person reading it expects.
  char buf[64];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, ePos))
    if (c != '.') digits.push_back(c);
  const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());

  // The value is 0.d1d2d3... * 10^(exponent + 1): the first exponent + 1 digits are whole.
  int pointPos = exponent + 1;
  if (pointPos < 0) {
    digits.insert(0, static_cast<std::size_t>(-pointPos), '0');
    pointPos = 0;
  }
  const std::size_t keep = static_cast<std::size_t>(pointPos + decimals);
  if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
  const bool roundUp = digits[keep] >= '5';
  digits.resize(keep);
  if (roundUp) {
    std::size_t i = keep;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      ++pointPos;
    } else {
      ++digits[i - 1];
    }
  }

  std::string whole = digits.substr(0, static_cast<std::size_t>(pointPos));
  const std::string fraction = digits.substr(static_cast<std::size_t>(pointPos));
  const std::size_t firstNonZero = whole.find_first_not_of('0');
  whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);

  const bool isZero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
  std::string out = value < 0 && !isZero ? "-" : "";
  out += group ? GroupThousands(whole) : whole;
  if (decimals > 0) {
    out.push_back('.');
    out += fraction;
  }
  return out;
}

}  // namespace

std::string FormatN0(long long value) {
  // Via the unsigned magnitude so the most negative value has a magnitude too.
  const auto raw = static_cast<unsigned long long>(value);
  const unsigned long long magnitude = value < 0 ? 0ULL - raw : raw;
  const std::string grouped = GroupThousands(std::to_string(magnitude));
  return value < 0 ? "-" + grouped : grouped;
}

std::string FormatN(double value, int decimals) {
  return Format(value, decimals, true);
}

std::string FormatF(double value, int decimals) {
  return Format(value, decimals, false);
}

std::string FormatCashLevel(long long amount) {
  return FormatN0(amount) + "$";
}

std::string FormatCashMenu(long long amount) {
  return "$ " + FormatN0(amount);
}

}  // namespace wh
