// The two interior views: the rig sits exactly on a node mounted in the bus (the driver's seat,
// or a second interior point), with nothing smoothed.
#pragma once

#include "camera/CameraMode.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace wh {

class CameraAttachTo : public CameraMode {
 public:
  Ref<Transform> attachTarget;
  Ref<Transform> attachTarget2nd;
  // Set on the second interior view's object: it follows attachTarget2nd.
  bool is2ndTarget = false;

  void Tick(Transform* self, Transform* target, Transform* targetY, const Vector3& targetOffset,
            float deltaTime, Transform* orgtarget) override;
};

}  // namespace wh
