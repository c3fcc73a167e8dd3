/*
 * Keeps a flag up to date from trigger enter and exit, ignoring colliders whose object lacks the
 * player tag.
 */
#include "parking/CheckIfUnderVehicle.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace wh {

void CheckIfUnderVehicle::OnTriggerEnter(Collider* other) {
  if (other->gameObject->CompareTag(kPlayerTag)) underVehicle = true;
}

void CheckIfUnderVehicle::OnTriggerExit(Collider* other) {
  if (other->gameObject->CompareTag(kPlayerTag)) underVehicle = false;
}

}  // namespace wh
