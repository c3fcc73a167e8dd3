// Numbers typed by people (script lines, console commands, the command line): the whole text
// must be one number, and a real number must be finite. Never throws.
#pragma once

#include <optional>
#include <string_view>

namespace wh {

// A finite double; "nan", "inf", "1e400", "", "3x" and " 3" are refused.
std::optional<double> ParseFiniteNumber(std::string_view text);
// A finite number that also fits a float ("1e39" is refused).
std::optional<float> ParseFiniteFloat(std::string_view text);
// A whole number in the range of long long ("1.5", "1e3" and "9223372036854775808" are refused).
std::optional<long long> ParseWholeNumber(std::string_view text);

}  // namespace wh
