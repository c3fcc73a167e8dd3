/*
 * Connects the spawned bus to the camera rig, the rain and the speed text. Start does the one-time
 * work: it spawns the bus, keeps a reference to it and lists the renderers outside the cab.
 * LateUpdate then works from that list every frame, and stops after the rain while there is no
 * bus.
 */
#include "content/proving/ProvingGroundController.h"

#include <fmt/format.h>

#include <cmath>

#include "camera/Torv_Camera.h"
#include "content/proving/ProvingBus.h"
#include "content/proving/ProvingCourse.h"
#include "game/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "vehicle/Torv_MobileButtons.h"

namespace wh {

void ProvingGroundController::Awake() {
  instance_ = this;
}

void ProvingGroundController::OnDestroy() {
  // Cleared only by its owner, so a newer controller that has already taken the place keeps it.
  if (instance_ == this) instance_ = nullptr;
}

ProvingBus* ProvingGroundController::Bus() const {
  return bus_ ? bus_->GetComponent<ProvingBus>() : nullptr;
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
  // From here Bus() returns the bus, which is what the demo waits for.
  bus_ = bus;
  if (Transform* head = bus->transform->Find("Lights/Headlights"))
    head->gameObject->SetActive(night);
  Transform* cab = bus->transform->Find("Cab");
  std::vector<Renderer*> renderers;
  bus->GetComponentsInChildren<Renderer>(renderers, true);
  for (Renderer* renderer : renderers) {
    // Cab parts stay off the list because the cab is switched as a whole object, while the outside
    // is switched renderer by renderer and its objects stay active.
    if (cab && renderer->transform->IsChildOf(cab)) continue;
    outside_.emplace_back(renderer);
  }
  if (rig) {
    rig->attachTo.attachTarget = bus->transform->Find("DriverView");
    // The view button is pressed up to the driver's seat, so the panel shows that view's number.
    Torv_MobileButtons* panel = Torv_MobileButtons::Instance();
    // The count limits the presses, so the loop ends even if no allowed view attaches to the seat.
    for (int i = 0; StartInInterior && panel && rig->mode != Torv_Camera::Mode::AttachTo &&
                    i < rig->TotalCamCountAllowed();
         ++i) {
      panel->ChangeCam();
    }
  }
}

void ProvingGroundController::LateUpdate() {
  if (rain) {
    if (Camera* camera = Camera::Main())
      rain->SetPosition(camera->transform->Position() + Vector3(0.0f, 14.0f, 0.0f));
  }
  ProvingBus* bus = Bus();
  if (!bus) return;
  // From the cab the body would hide the road; from outside the cab is not seen.
  const int inside = rig && (rig->mode == Torv_Camera::Mode::AttachTo ||
                             rig->mode == Torv_Camera::Mode::AttachTo2nd)
                         ? 1
                         : 0;
  // The stored state starts at -1, which matches neither view, so the first pass with a bus sets
  // both cab and body; later passes act on a change.
  if (inside != shownInside_) {
    shownInside_ = inside;
    for (const Ref<Renderer>& renderer : outside_) {
      if (Renderer* r = renderer.Get()) r->SetEnabled(!inside);
    }
    if (Transform* cab = bus->transform->Find("Cab")) cab->gameObject->SetActive(inside);
  }
  if (speedText)
    speedText->text = fmt::format("{:.0f} km/h | {}", std::fabs(bus->SpeedKmh()), bus->GearName());
}

}  // namespace wh
