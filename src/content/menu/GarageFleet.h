// The garage's price and performance figures for each bus, read from content/garage.json. The
// figures are measured on the flat test course; the bars show them on fixed scales.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/VehicleManager.h"

namespace wh {

struct GarageBusFigures {
  std::string name;
  std::int32_t price = 0;
  float brakeDeceleration = 4.0f;  // m/s^2, full brake from 50 km/h
  float turningCircle = 24.0f;     // m, outer front wheel at full lock
  float acceleration = 1.0f;       // m/s^2, mean from 0 to 50 km/h
};

// One entry per bus name, in that order; a bus the file does not list (or lists with a bad
// field) keeps the defaults for the missing figures, with a warning naming bus and field.
std::vector<GarageBusFigures> LoadGarageFigures(const std::vector<std::string>& busNames);
// The bars' percentages: braking over 2-7 m/s^2, steering over circles of 32-12 m, power over
// 1.0-3.5 m/s^2, each clamped to 0-100.
VehicleManager::VehicleSpecs SpecsFrom(const GarageBusFigures& figures);

}  // namespace wh
