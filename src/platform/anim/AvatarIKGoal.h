// The goals a figure's inverse-kinematics pass reaches for: one per hand and foot, each a
// position and a rotation with their weights (0 leaves the animated pose, 1 reaches the goal).
// Behaviours set them on the figure's animator in OnAnimatorIK; the figure's solver reads them.
#pragma once

#include <algorithm>
#include <array>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace wh {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

struct IKGoalState {
  Vector3 position;
  Quaternion rotation = Quaternion::Identity();
  float positionWeight = 0.0f;
  float rotationWeight = 0.0f;
};

class IKGoals {
 public:
  static constexpr int kCount = 4;

  void SetPosition(AvatarIKGoal goal, const Vector3& position) { At(goal).position = position; }
  void SetRotation(AvatarIKGoal goal, const Quaternion& rotation) { At(goal).rotation = rotation; }
  void SetPositionWeight(AvatarIKGoal goal, float weight) {
    At(goal).positionWeight = std::clamp(weight, 0.0f, 1.0f);
  }
  void SetRotationWeight(AvatarIKGoal goal, float weight) {
    At(goal).rotationWeight = std::clamp(weight, 0.0f, 1.0f);
  }
  const IKGoalState& Get(AvatarIKGoal goal) const { return goals_[static_cast<size_t>(goal)]; }

 private:
  IKGoalState& At(AvatarIKGoal goal) { return goals_[static_cast<size_t>(goal)]; }
  std::array<IKGoalState, kCount> goals_;
};

}  // namespace wh
