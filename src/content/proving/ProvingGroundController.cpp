#include "content/proving/ProvingGroundController.h"

#include <fmt/format.h>

#include <cmath>

#include "content/proving/ProvingBusDriver.h"
#include "content/proving/ProvingCamera.h"
#include "content/proving/ProvingCourse.h"
#include "game/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace wh {

void ProvingGroundController::Awake() {
  instance_ = this;
}

void ProvingGroundController::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

ProvingBusDriver* ProvingGroundController::Bus() const {
  return bus_ ? bus_->GetComponent<ProvingBusDriver>() : nullptr;
}

void ProvingGroundController::Start() {
  GamePlayManager* manager = GamePlayManager::Instance();
  if (!manager) {
    Log::Error("The proving ground has no level manager; no bus is spawned");
    return;
  }
  manager->SpawnBusPlayer(ProvingCourse::StartPosition(), Quaternion::Identity());
  GameObject* bus = manager->GetActivePlayer();
  if (!bus) return;
  bus_ = bus;
  if (Transform* head = bus->transform->Find("Lights/Headlights"))
    head->gameObject->SetActive(night);
  // The level manager leaves a new bus inactive for the camera rig to take over; here the
  // proving ground's own camera does that.
  bus->SetActive(true);
  if (playerCamera) {
    playerCamera->target = bus->transform;
    playerCamera->Snap();
  }
}

void ProvingGroundController::LateUpdate() {
  if (rain && playerCamera) {
    rain->SetPosition(playerCamera->transform->Position() + Vector3(0.0f, 14.0f, 0.0f));
  }
  ProvingBusDriver* bus = Bus();
  if (!bus) return;
  if (speedText) speedText->text = fmt::format("{:.0f} km/h", std::fabs(bus->SpeedKmh()));
  if (gearText) gearText->text = bus->GearName();
}

}  // namespace wh
