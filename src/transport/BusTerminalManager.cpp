#include "transport/BusTerminalManager.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "transport/BusPickDropDataHolder.h"
#include "transport/TransportConsoleCommands.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {

void BusTerminalManager::Awake() {
  instance_ = this;
  RegisterTransportConsoleCommands();
}

void BusTerminalManager::OnDestroy() {
  if (instance_ != this) return;
  instance_ = nullptr;
  UnregisterTransportConsoleCommands();
}

std::vector<Prefab>& BusTerminalManager::GetRandomlySortPassenegersArray() {
  // Fisher-Yates on the game's generator, so a seed gives the same crowd.
  for (int i = static_cast<int>(passengerTemplates.size()) - 1; i > 0; --i) {
    std::swap(passengerTemplates[static_cast<size_t>(i)],
              passengerTemplates[static_cast<size_t>(Random::Range(0, i + 1))]);
  }
  return passengerTemplates;
}

Transform* BusTerminalManager::GetActivePlayerBus() const {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  return registry ? registry->activePlayerVehicle.Get() : nullptr;
}

int BusTerminalManager::GetPassengerUnboardingWayNum() const {
  Transform* bus = GetActivePlayerBus();
  auto* holder = bus ? bus->gameObject->GetComponent<BusPickDropDataHolder>() : nullptr;
  return holder ? holder->GetUnboardingPassengerWayNum() : 0;
}

void BusTerminalManager::BusReachedAtTerminal() {
  ++reachedReports_;
}

void BusTerminalManager::LastPassengerBoarded() {
  ++boardedReports_;
  if (links.lastPassengerBoarded) links.lastPassengerBoarded();
}

void BusTerminalManager::LastPassengerUnboarded() {
  ++unboardedReports_;
  if (links.lastPassengerUnboarded) links.lastPassengerUnboarded();
}

}  // namespace wh
