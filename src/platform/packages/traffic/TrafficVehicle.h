// A traffic car's own component on its root object: its speed and state as the simulation
// drives it, the renderers of its body (for liveries) and, on a bike, where a rider sits.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/packages/traffic/TrafficCar.h"

namespace wh {

class MeshRenderer;
class TrafficManager;

class TrafficVehicle : public Behaviour {
 public:
  int kind = 0;
  int slot = -1;  // the car's slot in the simulation
  float speed = 0.0f;
  TrafficCarState state = TrafficCarState::Driving;
  int lane = -1;
  bool isBike = false;
  std::vector<MeshRenderer*> bodyRenderers;
  Transform* riderSlot = nullptr;
  TrafficManager* manager = nullptr;

  // The traffic vehicle's root object (this component's own).
  GameObject* Root() const { return gameObject; }
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace wh
