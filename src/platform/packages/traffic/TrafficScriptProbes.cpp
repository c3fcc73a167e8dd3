// The traffic probe: "lane <road> <state>" and the simulated speed of a traffic vehicle.
#include "platform/packages/traffic/TrafficScriptProbes.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/NumberParsing.h"
#include "platform/core/ScriptRunner.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "platform/packages/traffic/TrafficVehicle.h"

namespace wh {

// Lets scripted runs observe traffic through a probe, which reports one vehicle's speed, road and
// state, and a command that checks the number of active cars against a range. The command's last
// callback vets the arguments and returns an empty string when they are good; the callback that
// counts relies on this, as it dereferences both parsed numbers untested.
void RegisterTrafficScriptProbes(ScriptRunner& runner) {
  runner.AddProbe([](GameObject& object, ScriptProbe& probe) {
    auto* vehicle = object.GetComponent<TrafficVehicle>();
    if (!vehicle) return;
    probe.speed = vehicle->speed;
    std::string road = "none";
    // The lane test comes last but before the lookup, so a negative lane never becomes an index
    // and the road stays "none".
    if (vehicle->manager && vehicle->manager->network && vehicle->lane >= 0) {
      road = vehicle->manager->network->Lane(vehicle->lane).road;
    }
    probe.text = fmt::format("lane {} {}", road, TrafficCarStateName(vehicle->state));
  });
  runner.AddCommand(
      "expect-traffic", 2, 2, "expect-traffic MIN MAX  - the traffic keeps MIN..MAX cars",
      [](ScriptRunner&, const ScriptRunner::Args& args) {
        // -1 keeps a missing manager apart from an empty road: with "0 5", zero cars pass but no
        // manager fails.
        int count = TrafficManager::Instance ? TrafficManager::Instance->ActiveCount() : -1;
        long long lo = *ParseWholeNumber(args[0]), hi = *ParseWholeNumber(args[1]);
        if (count < lo || count > hi) {
          return ScriptStep::Fail(fmt::format("expected {}..{} traffic cars, found {}", lo, hi,
                                              count < 0 ? "no traffic" : std::to_string(count)));
        }
        return ScriptStep::Pass(fmt::format("{} traffic cars", count));
      },
      [](const ScriptRunner&, const ScriptRunner::Args& args) -> std::string {
        auto lo = ParseWholeNumber(args[0]), hi = ParseWholeNumber(args[1]);
        if (!lo || !hi) return "MIN and MAX must be whole numbers";
        // Equal bounds are accepted, so "30 30" demands exactly 30 cars.
        return *lo > *hi ? "MIN is above MAX" : "";
      });
}

}  // namespace wh
