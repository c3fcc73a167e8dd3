/*
 * Copies the chosen node's position and rotation to the rig on each Tick, using the target when
 * that node is null.
 */
#include "camera/CameraAttachTo.h"

namespace wh {

void CameraAttachTo::Tick(Transform* self, Transform* target, Transform*, const Vector3&, float,
                          Transform*) {
  Transform* node = is2ndTarget ? attachTarget2nd.Get() : attachTarget.Get();
  if (!node) node = target;
  if (!node || !self) return;
  self->SetPositionAndRotation(node->Position(), node->Rotation());
}

}  // namespace wh
