/*
 * Converts the menu's weather and time-of-day values to their names and back; matching is exact,
 * so "rainy" in lower case gives nullopt.
 */
#include "state/UiWeatherSelection.h"

namespace wh {

std::string_view UiWeatherSelection::Name(Weather weather) {
  // Anything other than Rainy reads as "Dry", so a further enumerator would need its own branch.
  return weather == Weather::Rainy ? "Rainy" : "Dry";
}

std::string_view UiWeatherSelection::Name(DayNightCycle cycle) {
  return cycle == DayNightCycle::Day ? "Day" : "Night";
}

std::optional<UiWeatherSelection::Weather> UiWeatherSelection::WeatherFromName(
    std::string_view name) {
  if (name == "Rainy") return Weather::Rainy;
  if (name == "Dry") return Weather::Dry;
  return std::nullopt;
}

std::optional<UiWeatherSelection::DayNightCycle> UiWeatherSelection::CycleFromName(
    std::string_view name) {
  if (name == "Day") return DayNightCycle::Day;
  if (name == "Night") return DayNightCycle::Night;
  return std::nullopt;
}

}  // namespace wh
