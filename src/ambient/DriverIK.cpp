// Hands and feet of the driver to their targets.
#include "ambient/DriverIK.h"

#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"

namespace wh {
namespace {

// A missing target leaves its limb as the animation posed it.
void Reach(Animator& animator, AvatarIKGoal goal, const Transform* target) {
  if (!target) return;
  animator.SetIKPositionWeight(goal, 1.0f);
  animator.SetIKRotationWeight(goal, 1.0f);
  animator.SetIKPosition(goal, target->Position());
  animator.SetIKRotation(goal, target->Rotation());
}

}  // namespace

void DriverIK::OnAnimatorIK(int) {
  if (!_animator) return;
  if (_setHandIk) {
    Reach(*_animator, AvatarIKGoal::LeftHand, _leftHandIk);
    Reach(*_animator, AvatarIKGoal::RightHand, _rightHandIk);
  }
  if (_setFootIk) {
    Reach(*_animator, AvatarIKGoal::LeftFoot, _leftFootIk);
    Reach(*_animator, AvatarIKGoal::RightFoot, _rightFootIk);
  }
}

}  // namespace wh
