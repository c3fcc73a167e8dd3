// std::from_chars reads the C locale's format only and reports overflow instead of throwing.
#include "platform/core/NumberParsing.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace wh {
namespace {

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it can't use, so comparing ptr with end refuses
  // leftovers: "3x" parses 3 and leaves ptr on the x.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseFiniteNumber(std::string_view text) {
  auto value = ParseWhole<double>(text);
  // from_chars accepts the words nan and inf, so finiteness needs its own test.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<float> ParseFiniteFloat(std::string_view text) {
  auto value = ParseFiniteNumber(text);
  // Tested before the cast, since converting a double beyond float's range is undefined.
  if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*value);
}

std::optional<long long> ParseWholeNumber(std::string_view text) {
  return ParseWhole<long long>(text);
}

}  // namespace wh
