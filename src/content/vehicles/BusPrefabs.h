// The bus family: templates built from the per-bus settings in content/buses.json (body size,
// mass, axles, wheels, suspension and the controller's force settings).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Prefab.h"

namespace wh {

class GameObject;

struct BusAxle {
  float z = 0.0f;         // forward coordinate of the axle, bus coordinates
  float track = 2.0f;     // distance between the wheel centres
  bool steer = false;
  bool drive = false;
  bool handbrake = false;
};

struct BusSettings {
  std::string name;
  float length = 12.0f;
  float width = 2.55f;
  float height = 3.1f;
  float groundClearance = 0.35f;
  float mass = 12000.0f;
  float wheelRadius = 0.5f;
  float wheelMass = 60.0f;
  float suspensionDistance = 0.25f;
  float spring = 300000.0f;
  float damper = 30000.0f;
  std::vector<BusAxle> axles;
  // Controller settings by field name, applied over the controller's defaults.
  std::vector<std::pair<std::string, float>> controllerNumbers;
  std::vector<std::pair<std::string, bool>> controllerFlags;
};

// The template names in content order ("CityBus", "Coach", "MidiBus", ...).
std::vector<std::string> BusPrefabNames();
// The settings of one bus, or nullopt-like empty name when the content has no such bus; every
// problem of the file is logged as an error naming the bus and the field, and the faulty value
// is left at its default.
BusSettings LoadBusSettings(std::string_view busName);
// Builds a bus from settings (the root object is returned, not yet placed).
GameObject* BuildBus(const BusSettings& settings);
// A template that reads content/buses.json when it is built.
Prefab BusPrefab(std::string busName);

}  // namespace wh
