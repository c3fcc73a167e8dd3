// Inverse kinematics for a procedural figure's hands and feet: after the animator has posed
// the body, each limb with a goal is bent so that its hand or foot reaches the goal (the
// driver's hands on the steering wheel). Behaviours on the figure set goals in OnAnimatorIK.
#pragma once

#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace wh {

class FigureIK : public Behaviour {
 public:
  enum Goal { LeftHand = 0, RightHand = 1, LeftFoot = 2, RightFoot = 3 };

  void SetIKPosition(Goal goal, const Vector3& position);
  void SetIKRotation(Goal goal, const Quaternion& rotation);
  void SetIKPositionWeight(Goal goal, float weight);
  void SetIKRotationWeight(Goal goal, float weight);

  // Runs the IK pass now: asks the figure's behaviours for goals, then solves every limb.
  void Solve();
  void LateUpdate() override { Solve(); }

 private:
  struct GoalState {
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
  };
  void SolveLimb(Goal goal, const char* upper, const char* lower, const char* end,
                 const Vector3& bendHint);
  std::array<GoalState, 4> goals_;
};

}  // namespace wh
