/*
 * Console commands that drive and check a pick-and-drop level without playing it by hand. Each
 * handler finds the stop and bus afresh through the terminal manager and returns success or
 * failure with a message. The usual order is to put the bus at the active stop, let the trigger
 * make that stop the bus's current one, then report arrival or board directly, and finally check
 * the seats. Moving the bus uses the active stop, whereas boarding and arrival need the stop the
 * bus has entered.
 */
#include "transport/TransportConsoleCommands.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberParsing.h"
#include "platform/physics/Rigidbody.h"
#include "transport/AutoParkConsoleCommands.h"
#include "transport/BusPickDropDataHolder.h"
#include "transport/BusTerminalManager.h"
#include "transport/Terminal.h"

namespace wh {
namespace {

constexpr const char* kToStop = "stops.bus-to-stop";
constexpr const char* kBoard = "stops.board";
constexpr const char* kSeated = "stops.expect-seated";
constexpr const char* kReached = "stops.reached";

using Args = std::vector<std::string>;

ConsoleResult BusToStop(const Args&) {
  BusTerminalManager* manager = BusTerminalManager::Instance();
  Terminal* stop = manager ? manager->ActiveTerminal.Get() : nullptr;
  Transform* bus = manager ? manager->GetActivePlayerBus() : nullptr;
  if (!stop || !bus) return {false, "no current stop or no bus"};
  // Set half a unit above the stop's origin and turned to match its rotation.
  bus->SetPositionAndRotation(stop->transform->Position() + Vector3{0, 0.5f, 0},
                              stop->transform->Rotation());
  if (auto* body = bus->gameObject->GetComponent<Rigidbody>()) {
    // Without this the bus would carry its old motion and spin into the new place.
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
  }
  return {true, fmt::format("bus at {}", stop->gameObject->name)};
}

// Boards the current stop's waiting passengers as the door cycle does, without the door.
ConsoleResult Board(const Args&) {
  BusTerminalManager* manager = BusTerminalManager::Instance();
  Terminal* stop = manager ? manager->BusCurrentTerminal.Get() : nullptr;
  Transform* bus = manager ? manager->GetActivePlayerBus() : nullptr;
  auto* holder = bus ? bus->gameObject->GetComponent<BusPickDropDataHolder>() : nullptr;
  if (!stop || !holder) return {false, "the bus is not at a stop"};
  // Switched on before anyone sets off, since the passengers walk the holder's path inside the
  // bus.
  if (GameObject* stuff = holder->GetPassengersStuff()) stuff->SetActive(true);
  // Counted before boarding starts, because the boarding routine empties this list when it
  // finishes.
  const size_t waiting = stop->_myCurrentPassengers.size();
  // Sorting comes first because boarding follows list order: whoever stands nearest the entrance
  // leads.
  stop->SortPassengersByDistance(holder->GetEnteranceOfBus());
  stop->DeparturePassengers(holder->GetPassengersPathInsdieBus());
  return {true, fmt::format("boarding {} passengers at {}", waiting, stop->gameObject->name)};
}

// "all": every travelling passenger sits (and somebody travels); a number: at least that many.
ConsoleResult ExpectSeated(const Args& args) {
  BusTerminalManager* manager = BusTerminalManager::Instance();
  Transform* bus = manager ? manager->GetActivePlayerBus() : nullptr;
  const bool all = args.size() == 1 && args[0] == "all";
  // A number is parsed only for a single argument other than "all"; a missing, extra or unreadable
  // argument leaves this empty and gets the usage message.
  const std::optional<long long> wanted =
      args.size() == 1 && !all ? ParseWholeNumber(args[0]) : std::nullopt;
  if (!all && !wanted) return {false, fmt::format("usage: {} COUNT|all", kSeated)};
  if (!bus) return {false, "no bus"};
  const long long travelling = static_cast<long long>(manager->PassengersTravellingOnBus.size());
  long long seated = 0;
  for (const Ref<GameObject>& person : manager->PassengersTravellingOnBus) {
    // Seated means parented directly to the bus's transform; someone still walking in counts as
    // travelling but not as seated.
    seated += person && person->transform->Parent() == bus ? 1 : 0;
  }
  // With 3 of 5 seated, "3" passes and "all" fails. With nobody travelling "all" fails as well, so
  // an empty bus cannot pass for a full one. Reading the number is valid here because the usage
  // check has already returned when there is none.
  const bool ok = all ? travelling > 0 && seated == travelling : seated >= *wanted;
  return {ok, fmt::format("{} of {} travelling passengers seated", seated, travelling)};
}

// What the stop approach reports once it has brought the bus to rest in the bay.
ConsoleResult Reached(const Args&) {
  BusTerminalManager* manager = BusTerminalManager::Instance();
  Terminal* stop = manager ? manager->BusCurrentTerminal.Get() : nullptr;
  if (!stop) return {false, "the bus has not entered a stop"};
  // Stands in for the approach's own report, so it needs the bus to have entered a stop's trigger
  // first.
  manager->BusReachedAtTerminal();
  return {true, fmt::format("bus at rest at {}", stop->gameObject->name)};
}

}  // namespace

void RegisterTransportConsoleCommands() {
  Console& console = Engine::Current().GetConsole();
  console.Register(kToStop, "puts the bus at the current stop", BusToStop);
  console.Register(kBoard, "boards the waiting passengers of the stop the bus is at", Board);
  console.Register(kSeated, "fails unless COUNT (or all) travelling passengers sit on the bus",
                   ExpectSeated);
  console.Register(kReached, "the bus is at rest in the stop it entered: the door cycle begins",
                   Reached);
  RegisterAutoParkConsoleCommands();
}

void UnregisterTransportConsoleCommands() {
  Console& console = Engine::Current().GetConsole();
  // Uses the same name constants as registration, so a command added there has to be added to this
  // list too.
  for (const char* name : {kToStop, kBoard, kSeated, kReached}) console.Unregister(name);
  UnregisterAutoParkConsoleCommands();
}

}  // namespace wh
