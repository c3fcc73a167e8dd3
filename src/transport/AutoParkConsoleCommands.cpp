#include "transport/AutoParkConsoleCommands.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberParsing.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "transport/AutoParkMe.h"
#include "transport/BusTerminalManager.h"
#include "transport/Terminal.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

constexpr const char* kApproach = "stops.approach";
constexpr const char* kInBay = "stops.expect-in-bay";
// The stop's trigger reaches this far behind the bay.
constexpr float kTriggerReach = 6.0f;
constexpr float kBuiltInHalfLength = 6.0f;

using Args = std::vector<std::string>;

float HalfLength(Transform& bus) {
  Transform* upper = bus.Find("Body/Upper");
  auto* box = upper ? upper->gameObject->GetComponent<BoxCollider>() : nullptr;
  return box ? box->size().z * 0.5f : kBuiltInHalfLength;
}

// Puts the bus on the current stop's line, its nose half a metre short of the stop's trigger,
// rolling in at SPEED m/s.
ConsoleResult Approach(const Args& args) {
  const std::optional<double> speed = args.size() == 1 ? ParseFiniteNumber(args[0]) : std::nullopt;
  if (!speed || *speed < 0.0)
    return {false, fmt::format("usage: {} SPEED (m/s, 0 or more)", kApproach)};
  BusTerminalManager* manager = BusTerminalManager::Instance();
  Terminal* stop = manager ? manager->ActiveTerminal.Get() : nullptr;
  Transform* bus = manager ? manager->GetActivePlayerBus() : nullptr;
  if (!stop || !bus) return {false, "no current stop or no bus"};
  const Vector3 forward = stop->transform->Forward();
  const Vector3 at = stop->transform->Position() -
                     forward * (kTriggerReach + 0.5f + HalfLength(*bus)) + Vector3{0, 0.3f, 0};
  bus->SetPositionAndRotation(at, stop->transform->Rotation());
  if (auto* body = bus->gameObject->GetComponent<Rigidbody>()) {
    body->SetPosition(at);
    body->SetVelocity(forward * static_cast<float>(*speed));
    body->SetAngularVelocity(Vector3::Zero());
  }
  return {true, fmt::format("bus rolling into {} at {} m/s", stop->gameObject->name, *speed)};
}

// The approach has reported the bus at rest, within 1 m (and its settling) and 1 degree of the
// stop's pose, and still holds its controls.
ConsoleResult ExpectInBay(const Args&) {
  BusTerminalManager* manager = BusTerminalManager::Instance();
  Terminal* stop = manager ? manager->BusCurrentTerminal.Get() : nullptr;
  Transform* bus = manager ? manager->GetActivePlayerBus() : nullptr;
  if (!stop || !bus) return {false, "the bus is not at a stop"};
  const Vector3 at = bus->Position();
  const Vector3 bay = stop->transform->Position();
  const float off = std::hypot(at.x - bay.x, at.z - bay.z);
  const float turn = Quaternion::Angle(bus->Rotation(), stop->transform->Rotation());
  auto* input = bus->gameObject->GetComponent<VehicleInput>();
  const bool held = input && input->_getExternalInput;
  // A braked bus on a sloped bay settles a few centimetres after it has been reported at rest.
  constexpr float kSettling = 0.05f;
  const bool ok = manager->BusReachedReports() > 0 && off <= AutoParkMe::kCloseEnough + kSettling &&
                  turn <= AutoParkMe::kAlignedDegrees && held;
  return {ok, fmt::format("{} at rest reports; {:.2f} m and {:.2f} degrees off {}; controls {}",
                          manager->BusReachedReports(), off, turn, stop->gameObject->name,
                          held ? "held" : "free")};
}

}  // namespace

void RegisterAutoParkConsoleCommands() {
  Console& console = Engine::Current().GetConsole();
  console.Register(kApproach, "rolls the bus into the current stop at SPEED m/s", Approach);
  console.Register(kInBay, "fails unless the stop approach brought the bus to rest in the bay",
                   ExpectInBay);
}

void UnregisterAutoParkConsoleCommands() {
  Console& console = Engine::Current().GetConsole();
  for (const char* name : {kApproach, kInBay}) console.Unregister(name);
}

}  // namespace wh
