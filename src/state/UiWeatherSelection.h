// Weather and time of day chosen in the menu, with their value names. As a component it sits
// on a weather button of the menu and says which weather and time of day it stands for.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Component.h"

namespace wh {

class UiWeatherSelection : public Component {
 public:
  enum class Weather { Rainy = 0, Dry = 1 };
  enum class DayNightCycle { Day = 0, Night = 1 };

  static std::string_view Name(Weather weather);
  static std::string_view Name(DayNightCycle cycle);
  static std::optional<Weather> WeatherFromName(std::string_view name);
  static std::optional<DayNightCycle> CycleFromName(std::string_view name);

  // Set in the scene.
  Weather _weather = Weather::Dry;
  DayNightCycle _dayNightCycle = DayNightCycle::Day;

  Weather GetWeather() const { return _weather; }
  DayNightCycle GetDayNightCycle() const { return _dayNightCycle; }
};

}  // namespace wh
