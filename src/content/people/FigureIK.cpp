// Two-bone limb IK: the law of cosines places the elbow or knee, keeping the bend on the side
// the limb already bends to.
#include "content/people/FigureIK.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/people/FigureSkin.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace wh {

void FigureIK::SetIKPosition(Goal goal, const Vector3& position) {
  goals_[goal].position = position;
}
void FigureIK::SetIKRotation(Goal goal, const Quaternion& rotation) {
  goals_[goal].rotation = rotation;
}
void FigureIK::SetIKPositionWeight(Goal goal, float weight) {
  goals_[goal].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void FigureIK::SetIKRotationWeight(Goal goal, float weight) {
  goals_[goal].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void FigureIK::Solve() {
  for (const auto& c : gameObject->Components()) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b != this && b->IsActiveAndEnabled()) {
      b->OnAnimatorIK(0);
    }
  }
  const Vector3 forward = transform->Forward();
  SolveLimb(LeftHand, "Hips/Spine/Chest/LeftUpperArm", "LeftLowerArm", "LeftHand", -forward);
  SolveLimb(RightHand, "Hips/Spine/Chest/RightUpperArm", "RightLowerArm", "RightHand", -forward);
  SolveLimb(LeftFoot, "Hips/LeftUpperLeg", "LeftLowerLeg", "LeftFoot", forward);
  SolveLimb(RightFoot, "Hips/RightUpperLeg", "RightLowerLeg", "RightFoot", forward);
  if (FigureSkin* skin = GetComponent<FigureSkin>()) {
    skin->refreshedByIK = true;
    skin->Refresh();
  }
}

void FigureIK::SolveLimb(Goal goal, const char* upperPath, const char* lowerName,
                         const char* endName, const Vector3& bendHint) {
  const GoalState& g = goals_[goal];
  if (g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f) return;
  Transform* upper = transform->Find(upperPath);
  Transform* lower = upper ? upper->Find(lowerName) : nullptr;
  Transform* end = lower ? lower->Find(endName) : nullptr;
  if (!end) return;
  if (g.positionWeight > 0.0f) {
    const Vector3 u = upper->Position();
    const Vector3 l = lower->Position();
    const Vector3 e = end->Position();
    const Vector3 target = Vector3::Lerp(e, g.position, g.positionWeight);
    const float a = Vector3::Distance(u, l);
    const float b = Vector3::Distance(l, e);
    Vector3 toTarget = target - u;
    const float d = std::clamp(toTarget.Magnitude(), std::fabs(a - b) + 1e-3f, a + b - 1e-3f);
    const Vector3 dir = toTarget.Normalized();
    // The bend keeps to the plane of the limb's current bend, or the hint when it is straight.
    Vector3 bend = (l - u) - dir * Vector3::Dot(l - u, dir);
    if (bend.SqrMagnitude() < 1e-6f) bend = bendHint - dir * Vector3::Dot(bendHint, dir);
    bend = bend.Normalized();
    const float cosA = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
    const Vector3 joint = u + dir * (a * cosA) + bend * (a * std::sqrt(1.0f - cosA * cosA));
    upper->SetRotation(Quaternion::FromToRotation(l - u, joint - u) * upper->Rotation());
    const Vector3 endNow = end->Position();
    const Vector3 jointNow = lower->Position();
    const Vector3 reach = u + dir * d;
    lower->SetRotation(Quaternion::FromToRotation(endNow - jointNow, reach - jointNow) *
                       lower->Rotation());
  }
  if (g.rotationWeight > 0.0f) {
    end->SetRotation(Quaternion::Slerp(end->Rotation(), g.rotation, g.rotationWeight));
  }
}

}  // namespace wh
