/*
 * Walks both transform trees together from the roots down. A parent's world pose is written before
 * its children's, since moving the parent later would carry them along.
 */
#include "ambient/HumanRigCopy.h"

#include "platform/core/Engine.h"

namespace wh {

void HumanRigCopy::Update() {
  if (!runOnce) return;
  // Cleared before the roots are checked, so a missing root warns once per request and not every
  // frame.
  runOnce = false;
  if (!sourceRoot || !targetRoot) {
    Log::Warning("Source or target root is not assigned.");
    return;
  }
  CopyPose(*sourceRoot, *targetRoot);
  CopyChildren(*sourceRoot, *targetRoot);
}

void HumanRigCopy::CopyPose(const Transform& source, Transform& target) {
  target.SetPositionAndRotation(source.Position(), source.Rotation());
  target.SetLocalScale(source.LocalScale());
}

void HumanRigCopy::CopyChildren(const Transform& source, Transform& target) {
  // A source bone without a namesake is skipped together with everything below it.
  for (Transform* child : source.Children()) {
    for (Transform* namesake : target.Children()) {
      if (namesake->gameObject->name != child->gameObject->name) continue;
      CopyPose(*child, *namesake);
      CopyChildren(*child, *namesake);
      break;
    }
  }
}

}  // namespace wh
