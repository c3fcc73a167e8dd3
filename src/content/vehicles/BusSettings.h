// A bus's settings as content/buses.json gives them (body size, mass, axles, wheels, suspension
// and controller settings), checked against the bounds of what each means, and the built-in bus
// that stands in when the file cannot give one, so that a level always has a bus.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/vehicles/BusAudioSettings.h"
#include "content/vehicles/BusControllerSettings.h"

namespace wh {

struct BusAxle {
  float z = 0.0f;      // forward coordinate of the axle, bus coordinates
  float track = 2.0f;  // distance between the wheel centres
  bool steer = false;
  bool drive = false;
  bool brake = true;
  bool handbrake = false;
};

// The defaults are the built-in bus's, so a faulty field falls back to a value that drives.
struct BusSettings {
  std::string name;
  float length = 12.0f;
  float width = 2.55f;
  float height = 3.1f;
  float groundClearance = 0.35f;
  float mass = 12500.0f;
  float wheelRadius = 0.5f;
  float wheelMass = 80.0f;
  float suspensionDistance = 0.25f;
  float spring = 400000.0f;
  float damper = 40000.0f;
  std::vector<BusAxle> axles;
  // The stop approach's throttle and brake, in city and off-road levels.
  float autoParkSpeed = 0.45f;
  float autoParkBrake = 0.6f;
  float autoParkSpeedOffroad = 0.55f;
  float autoParkBrakeOffroad = 0.7f;
  // Applied over the controller's own defaults.
  std::vector<ControllerSetting> controller;
  BusAudioSettings audio;

  // The city bus, complete with axles and controller settings, under `name`.
  static BusSettings BuiltIn(std::string name = kBuiltInName);
  static constexpr const char* kBuiltInName = "CityBus";
};

// The bus names in content order ("CityBus", "Coach", "MidiBus", ...); the built-in bus's name
// alone when buses.json holds no usable bus.
std::vector<std::string> BusPrefabNames();
// The settings of one bus. Every fault of the file is logged as a warning naming the bus and
// the field, and the field keeps its default; a bus the file cannot give is the built-in bus
// under the asked name.
BusSettings LoadBusSettings(std::string_view busName);

}  // namespace wh
