// A small stop world for the transport tests: a manager with a pool of named passenger
// templates (a follower, a trigger box and a passenger each, no figure), and helpers to build
// platforms and paths.
#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/packages/waypoints/WaypointsGroup.h"
#include "platform/packages/waypoints/WaypointsTraveler.h"
#include "platform/physics/BoxCollider.h"
#include "transport/BusTerminalManager.h"
#include "transport/Passenger.h"

namespace wh::test {

class TransportFixture {
 public:
  TransportFixture() {
    Engine::WakeDeferral building(engine);
    manager = GameObject::Create("BusTerminalManager")->AddComponent<BusTerminalManager>();
  }

  static Prefab PassengerTemplate(const std::string& name, Vector3 scale = {1, 1, 1}) {
    return Prefab(name, [name, scale] {
      GameObject* person = GameObject::Create(name);
      person->transform->SetLocalScale(scale);
      GameObject* look = GameObject::Create("Look", person->transform);
      GameObject::Create("HumanShadow", look->transform);
      person->AddComponent<BoxCollider>()->SetIsTrigger(true);
      auto* traveler = person->AddComponent<WaypointsTraveler>();
      traveler->MoveSpeed = 2.0f;
      person->AddComponent<Passenger>();
      return person;
    });
  }

  void UseTemplates(int count) {
    manager->PassenegrsToSpawn.clear();
    for (int i = 0; i < count; ++i) {
      manager->PassenegrsToSpawn.push_back(PassengerTemplate(fmt::format("P{}", i)));
    }
  }

  // A straight path along +x from `from`, `nodes` nodes 1 m apart.
  static WaypointsGroup* Path(const char* name, Vector3 from, int nodes) {
    auto* group = GameObject::Create(name)->AddComponent<WaypointsGroup>();
    for (int i = 0; i < nodes; ++i) {
      group->AddWaypoint(std::make_shared<Waypoint>(Waypoint{from + Vector3(float(i), 0, 0)}));
    }
    return group;
  }

  Engine engine;
  BusTerminalManager* manager = nullptr;
};

}  // namespace wh::test
