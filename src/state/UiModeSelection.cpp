/*
 * Turns a play mode into its stored name or its on-screen title through two tables indexed by the
 * enum's value, and finds a mode again by searching the names.
 */
#include "state/UiModeSelection.h"

#include <array>

namespace wh {
namespace {
// Both tables must follow the enumerators' order, since the value is the index: BusParking is 4
// and reads the fifth entry.
constexpr std::array<std::string_view, UiModeSelection::kModeCount> kNames = {
    "CityPickDrop",     "CityFreeDrive", "OffroadPickDrop",
    "OffroadFreeDrive", "BusParking",    "SteeringOnlyParking"};
constexpr std::array<std::string_view, UiModeSelection::kModeCount> kTitles = {
    "CITY PICK & DROP",    "CITY FREE DRIVE", "OFF-ROAD PICK & DROP",
    "OFF-ROAD FREE DRIVE", "BUS PARKING",     "STEERING-ONLY PARKING"};
}  // namespace

std::string_view UiModeSelection::Name(Modes mode) {
  // A negative value wraps to a huge size_t, so one comparison rejects both ends.
  auto i = static_cast<size_t>(mode);
  return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

std::string_view UiModeSelection::Title(Modes mode) {
  auto i = static_cast<size_t>(mode);
  return i < kTitles.size() ? kTitles[i] : std::string_view("UNKNOWN");
}

std::optional<UiModeSelection::Modes> UiModeSelection::FromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Modes>(i);
  }
  return std::nullopt;
}

}  // namespace wh
