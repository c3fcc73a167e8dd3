// vehicle.input writes one input of the registry's player bus; vehicle.pause freezes and
// resumes it.
#include "vehicle/VehicleConsoleCommands.h"

#include "platform/core/Engine.h"
#include "platform/core/NumberParsing.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehiclePause.h"

namespace wh {

void RegisterVehicleConsoleCommands(Engine& engine) {
  engine.GetConsole().Register(
      "vehicle.input",
      "sets an input of the player bus: vehicle.input throttle|brake|steer|handbrake VALUE",
      [](const std::vector<std::string>& args) {
        constexpr const char* kUsage = "usage: vehicle.input throttle|brake|steer|handbrake VALUE";
        if (args.size() != 2) return ConsoleResult{false, kUsage};
        const std::string& text = args[1];
        const std::optional<float> parsed = ParseFiniteFloat(text);
        if (!parsed) {
          return ConsoleResult{
              false, fmt::format("vehicle.input: \"{}\" is not a finite number; {}", text, kUsage)};
        }
        const float value = *parsed;
        Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
        Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
        auto* controller = bus ? bus->GetComponent<Torv_CarControllerV3>() : nullptr;
        if (!controller)
          return ConsoleResult{false, "vehicle.input: there is no player bus with a controller"};
        const std::string& name = args[0];
        if (name == "throttle") {
          controller->throttleInput = value;
        } else if (name == "brake") {
          controller->brakeInput = value;
        } else if (name == "steer") {
          controller->steerInput = value;
        } else if (name == "handbrake") {
          controller->handbrakeInput = value;
        } else {
          return ConsoleResult{
              false, fmt::format("vehicle.input: unknown input \"{}\"; {}", name, kUsage)};
        }
        return ConsoleResult{true, fmt::format("{} {} = {}", bus->gameObject->name, name, value)};
      });
  engine.GetConsole().Register(
      "vehicle.pause",
      "freezes or resumes the player bus at the next physics step: vehicle.pause on|off",
      [](const std::vector<std::string>& args) {
        constexpr const char* kUsage = "usage: vehicle.pause on|off";
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
          return ConsoleResult{false, kUsage};
        Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
        Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
        auto* pause = bus ? bus->GetComponent<VehiclePause>() : nullptr;
        if (!pause) return ConsoleResult{false, "vehicle.pause: the player bus has no pause"};
        pause->pause = args[0] == "on";
        return ConsoleResult{true, fmt::format("{} pause {}", bus->gameObject->name, args[0])};
      });
}

}  // namespace wh
