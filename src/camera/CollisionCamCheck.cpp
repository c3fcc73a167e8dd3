#include "camera/CollisionCamCheck.h"

#include "platform/physics/BoxCollider.h"
#include "state/ITriggerInteractions.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/Torv_UIController.h"

namespace wh {

void CollisionCamCheck::OnEnable() {
  _childCam = transform->ChildCount() > 0 ? transform->GetChild(0)->gameObject : nullptr;
  _mobileButtons = Torv_MobileButtons::Instance();
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  _activePlayer = registry ? registry->activePlayerVehicle.Get() : nullptr;
  Place();
}

float CollisionCamCheck::CurrentGear() const {
  Torv_MobileButtons* buttons = _mobileButtons.Get();
  Torv_UIController* gear = buttons ? buttons->gearButton.Get() : nullptr;
  return gear ? gear->input : _preGear;
}

void CollisionCamCheck::Place() {
  _preGear = CurrentGear();
  Transform* bus = _activePlayer.Get();
  Transform* body = bus ? bus->Find("HumanCollider") : nullptr;
  auto* box = body ? body->gameObject->GetComponent<BoxCollider>() : nullptr;
  if (!box) {
    gameObject->SetActive(false);
    return;
  }
  const Vector3 halfLength(0.0f, 0.0f, box->size().z * 0.5f);
  _frontPos = body->TransformPoint(box->center() + halfLength);
  _backPos = body->TransformPoint(box->center() - halfLength);
  if (_preGear == -1.0f) {
    transform->SetPositionAndRotation(_backPos,
                                      Quaternion::LookRotation(-bus->Forward(), bus->Up()));
  } else if (_preGear == 1.0f) {
    transform->SetPositionAndRotation(_frontPos,
                                      Quaternion::LookRotation(bus->Forward(), bus->Up()));
  } else {
    if (GameObject* cam = _childCam.Get()) cam->SetActive(false);
    return;
  }
  transform->SetPosition(transform->Position() + transform->Forward() * kAheadOfEnd +
                         transform->Up() * kAboveEnd);
  if (GameObject* cam = _childCam.Get()) cam->SetActive(false);
}

void CollisionCamCheck::Update() {
  if (!_mobileButtons || !_activePlayer) return;
  _delayInUpdate += Time::DeltaTime();
  if (_delayInUpdate <= kUpdateDelay) return;
  _delayInUpdate = 0.0f;
  if (GameObject* cam = _childCam.Get()) cam->SetActive(_ShouldShow && _preGear != 0.0f);
  // A collider switched off or destroyed inside the volume never reports leaving it; whatever
  // is still inside says so again at the next physics step.
  _ShouldShow = false;
  if (CurrentGear() != _preGear) Place();
}

// The volume rides the bus on a body of its own, so it overlaps the bus's own colliders too.
// Zones that queries look past (a bay's spot, other buses' check zones) and the triggers the
// bus drives into on purpose (stops, guidance) are nothing to hit; a knockable prop, a trigger
// too, is.
bool CollisionCamCheck::Ignored(const Collider& other) const {
  if (other.transform->Root() == transform->Root()) return true;
  if (other.gameObject->layer == Layers::kIgnoreRaycast) return true;
  return other.isTrigger() && other.gameObject->CompareTag(ITriggerInteractions::kTag);
}

void CollisionCamCheck::OnTriggerStay(Collider* other) {
  if (Ignored(*other)) return;
  _ShouldShow = true;
}

void CollisionCamCheck::OnTriggerExit(Collider* other) {
  if (Ignored(*other)) return;
  _ShouldShow = false;
}

}  // namespace wh
