// Weather and time of day chosen in the menu, with their value names.
#pragma once

#include <optional>
#include <string_view>

namespace wh {

class UiWeatherSelection {
 public:
  enum class Weather { Rainy = 0, Dry = 1 };
  enum class DayNightCycle { Day = 0, Night = 1 };

  static std::string_view Name(Weather weather);
  static std::string_view Name(DayNightCycle cycle);
  static std::optional<Weather> WeatherFromName(std::string_view name);
  static std::optional<DayNightCycle> CycleFromName(std::string_view name);
};

}  // namespace wh
