// Inverse kinematics for a procedural figure's hands and feet: after the animator has posed
// the body, each limb whose goal on the figure's animator has weight is bent so that its hand
// or foot reaches the goal (the driver's hands on the steering wheel). Behaviours on the figure
// set the goals in OnAnimatorIK.
#pragma once

#include <array>

#include "platform/anim/AvatarIKGoal.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace wh {

class Transform;

class FigureIK : public Behaviour {
 public:
  // Runs the IK pass now: asks the figure's behaviours for goals, then solves every limb.
  void Solve();
  void LateUpdate() override { Solve(); }

 private:
  struct Limb {
    Transform* upper = nullptr;
    Transform* lower = nullptr;
    Transform* end = nullptr;
  };
  void FindLimbs();
  void SolveLimb(const IKGoalState& goal, const Limb& limb, const Vector3& bendHint);
  // In goal order; the bones are looked up once, as a figure keeps its skeleton.
  std::array<Limb, IKGoals::kCount> limbs_;
  bool limbsFound_ = false;
};

}  // namespace wh
