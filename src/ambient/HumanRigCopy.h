// Copies one figure's pose onto another rig built alike: the roots' world pose and scale, then
// each bone onto the target's bone of the same name, once, when asked.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class HumanRigCopy : public Behaviour {
 public:
  Ref<Transform> sourceRoot;
  Ref<Transform> targetRoot;
  // Copy on the next frame; cleared by the copy.
  bool runOnce = false;

  void Update() override;

 private:
  static void CopyPose(const Transform& source, Transform& target);
  static void CopyChildren(const Transform& source, Transform& target);
};

}  // namespace wh
