// The traffic probe: "lane <road> <state>" and the simulated speed of a traffic vehicle.
#include "platform/packages/traffic/TrafficScriptProbes.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/ScriptRunner.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "platform/packages/traffic/TrafficVehicle.h"

namespace wh {

void RegisterTrafficScriptProbes(ScriptRunner& runner) {
  runner.AddProbe([](GameObject& object, ScriptProbe& probe) {
    auto* vehicle = object.GetComponent<TrafficVehicle>();
    if (!vehicle) return;
    probe.speed = vehicle->speed;
    std::string road = "none";
    if (vehicle->manager && vehicle->manager->network && vehicle->lane >= 0) {
      road = vehicle->manager->network->Lane(vehicle->lane).road;
    }
    probe.text = fmt::format("lane {} {}", road, TrafficCarStateName(vehicle->state));
  });
}

}  // namespace wh
