// vehicle.input writes one input of the registry's player bus; vehicle.pause freezes and
// resumes it; vehicle.tyres tells what its tyres leave on the ground.
#include "vehicle/VehicleConsoleCommands.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/NumberParsing.h"
#include "vehicle/GroundMaterial.h"
#include "vehicle/TireMarksRenderer.h"
#include "vehicle/TireParticleEmitter.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehiclePause.h"

namespace wh {
namespace {

// Shared by the two argument errors of TyresReport, so the wrong count and the unreadable number
// show the same syntax.
constexpr const char* kTyresUsage = "usage: vehicle.tyres [MIN_MARKS MIN_PARTICLES]";

// Per wheel: the marks renderer and emitter of its ground, the marks laid there and the live
// particles of that emitter. With two numbers it fails unless some wheel's ground holds at
// least that many marks and some wheel's emitter at least that many particles.
ConsoleResult TyresReport(const std::vector<std::string>& args) {
  // Either no thresholds or both: a single number is refused, since it would not say whether it
  // limits marks or particles.
  if (!args.empty() && args.size() != 2) return {false, kTyresUsage};
  std::optional<float> minMarks, minParticles;
  if (args.size() == 2) {
    minMarks = ParseFiniteFloat(args[0]);
    minParticles = ParseFiniteFloat(args[1]);
    // Past this check the two thresholds are either both set or both empty, which is why the final
    // comparison tests only minMarks before it reads both.
    if (!minMarks || !minParticles)
      return {false, fmt::format("vehicle.tyres: \"{} {}\" are not two numbers; {}", args[0],
                                 args[1], kTyresUsage)};
  }
  // Looked up anew on every call and never kept, so the report follows whichever bus is the active
  // one now. A missing registry, bus or controller ends in the same error below.
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
  auto* controller = bus ? bus->GetComponent<Torv_CarControllerV3>() : nullptr;
  if (!controller) return {false, "vehicle.tyres: there is no player bus with a controller"};
  std::string report;
  int mostMarks = 0;
  size_t mostParticles = 0;
  // Wheels on the same ground material read the same renderer and emitter, so their entries repeat
  // the same totals. That is why the largest value is kept below: with two wheels on a ground
  // holding 40 marks, a sum would claim 80.
  for (const auto& wd : controller->wheelData()) {
    const GroundMaterial* g = wd.groundMaterial;
    // Every link from the wheel to its counts may be null, as for a wheel with no ground material.
    // Such a wheel stays in the report as "none" with 0, so the entries still match the wheels in
    // order.
    const TireMarksRenderer* marks = g ? g->marksRenderer : nullptr;
    const TireParticleEmitter* emitter = g ? g->particleEmitter : nullptr;
    const ParticleSystem* particles = emitter ? emitter->Particles() : nullptr;
    report += fmt::format("{}{} marks {} ({}), particles {} ({})", report.empty() ? "" : "; ",
                          wd.grounded ? "grounded" : "in the air",
                          marks ? marks->gameObject->name : "none", marks ? marks->MarkCount() : 0,
                          emitter ? emitter->gameObject->name : "none",
                          particles ? particles->ParticleCount() : 0);
    // The two maxima are independent and may come from different wheels. With thresholds 10 and 5,
    // one wheel at 12 marks and 0 particles and another at 3 marks and 7 particles pass together,
    // because the maxima are 12 and 7.
    mostMarks = std::max(mostMarks, marks ? marks->MarkCount() : 0);
    mostParticles = std::max(mostParticles, particles ? particles->ParticleCount() : 0);
  }
  // Reaching a threshold exactly is enough, since only a smaller count fails. The full report goes
  // into the error too, so a failed scripted run still shows what each wheel had.
  if (minMarks && (mostMarks < *minMarks || static_cast<float>(mostParticles) < *minParticles)) {
    return {false, fmt::format("vehicle.tyres: expected at least {} marks and {} particles, "
                               "found {} and {}: {}",
                               *minMarks, *minParticles, mostMarks, mostParticles, report)};
  }
  return {true, report};
}

}  // namespace

// The handlers capture nothing and find the registry and bus when they run, so the commands can be
// registered before any bus exists and keep working after the active bus changes.
void RegisterVehicleConsoleCommands(Engine& engine) {
  engine.GetConsole().Register(
      "vehicle.tyres",
      "per wheel of the player bus: its ground's marks and particles and how many there are; "
      "vehicle.tyres MIN_MARKS MIN_PARTICLES fails with fewer",
      [](const std::vector<std::string>& args) { return TyresReport(args); });
  engine.GetConsole().Register(
      "vehicle.input",
      "sets an input of the player bus: vehicle.input throttle|brake|steer|handbrake VALUE",
      [](const std::vector<std::string>& args) {
        constexpr const char* kUsage = "usage: vehicle.input throttle|brake|steer|handbrake VALUE";
        if (args.size() != 2) return ConsoleResult{false, kUsage};
        const std::string& text = args[1];
        // The number is checked before the bus and the input name, so a call with several mistakes
        // reports the unreadable value first.
        const std::optional<float> parsed = ParseFiniteFloat(text);
        if (!parsed) {
          return ConsoleResult{
              false, fmt::format("vehicle.input: \"{}\" is not a finite number; {}", text, kUsage)};
        }
        // Passed on as given, without the clamping VehicleInput applies to axis and external
        // values; a caller has to choose a sensible range.
        const float value = *parsed;
        Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
        Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
        auto* controller = bus ? bus->GetComponent<Torv_CarControllerV3>() : nullptr;
        if (!controller)
          return ConsoleResult{false, "vehicle.input: there is no player bus with a controller"};
        const std::string& name = args[0];
        if (name == "throttle") {
          // The sign carries the direction: VehicleInput hands over a negative throttle in reverse
          // gear. A VehicleInput that runs with this controller as its target writes all four
          // inputs again in its FixedUpdate, so a value set here lasts only until then.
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
        // Only the exact lower-case words pass. Anything else gets the usage text, so the
        // assignment below can treat whatever is not "on" as "off".
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
          return ConsoleResult{false, kUsage};
        Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
        Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
        auto* pause = bus ? bus->GetComponent<VehiclePause>() : nullptr;
        if (!pause) return ConsoleResult{false, "vehicle.pause: the player bus has no pause"};
        // This only sets the wanted state, and VehiclePause acts on it later. Repeating the same
        // word leaves the flag as it was.
        pause->pause = args[0] == "on";
        return ConsoleResult{true, fmt::format("{} pause {}", bus->gameObject->name, args[0])};
      });
}

}  // namespace wh
