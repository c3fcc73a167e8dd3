// The bus family: templates built from the per-bus settings in content/buses.json (body size,
// mass, axles, wheels, suspension and the controller's settings).
#pragma once

#include <string>

#include "content/vehicles/BusSettings.h"
#include "platform/core/Prefab.h"

namespace wh {

class GameObject;

// Builds a bus from settings (the root object is returned, not yet placed).
GameObject* BuildBus(const BusSettings& settings);
// A template that reads content/buses.json when it is built.
Prefab BusPrefab(std::string busName);

}  // namespace wh
