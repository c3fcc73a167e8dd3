// Two-bone limb IK: the law of cosines places the elbow or knee, keeping the bend on the side
// the limb already bends to.
#include "content/people/FigureIK.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/people/FigureSkin.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace wh {

// Asks the figure's other active behaviours for goals, then bends the limbs towards them and has
// the skin follow. The order matters: OnAnimatorIK fills the goals that are read from the animator
// right after it, and the skin is refreshed last so that it shows the bent limbs. Bones are looked
// up on the first pass and kept in limbs_, indexed by goal. A figure without an Animator skips the
// solving but still gets its skin refreshed.
void FigureIK::Solve() {
  for (const auto& c : gameObject->Components()) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b != this && b->IsActiveAndEnabled()) {
      b->OnAnimatorIK(0);
    }
  }
  if (auto* animator = GetComponent<Animator>()) {
    if (!limbsFound_) FindLimbs();
    const IKGoals& goals = animator->GetIKGoals();
    const Vector3 forward = transform->Forward();
    // Elbows bend back and down, knees forward.
    for (AvatarIKGoal goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
      SolveLimb(goals.Get(goal), limbs_[static_cast<size_t>(goal)], -forward);
    }
    for (AvatarIKGoal goal : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}) {
      SolveLimb(goals.Get(goal), limbs_[static_cast<size_t>(goal)], forward);
    }
  }
  if (FigureSkin* skin = GetComponent<FigureSkin>()) {
    skin->refreshedByIK = true;
    skin->Refresh();
  }
}

void FigureIK::FindLimbs() {
  // Set before the lookup, so a skeleton lacking a bone is not searched again each frame; that
  // limb's end stays null and SolveLimb passes over it.
  limbsFound_ = true;
  auto limb = [this](AvatarIKGoal goal, const char* upperPath, const char* lower, const char* end) {
    Limb& l = limbs_[static_cast<size_t>(goal)];
    l.upper = transform->Find(upperPath);
    l.lower = l.upper ? l.upper->Find(lower) : nullptr;
    l.end = l.lower ? l.lower->Find(end) : nullptr;
  };
  limb(AvatarIKGoal::LeftHand, "Hips/Spine/Chest/LeftUpperArm", "LeftLowerArm", "LeftHand");
  limb(AvatarIKGoal::RightHand, "Hips/Spine/Chest/RightUpperArm", "RightLowerArm", "RightHand");
  limb(AvatarIKGoal::LeftFoot, "Hips/LeftUpperLeg", "LeftLowerLeg", "LeftFoot");
  limb(AvatarIKGoal::RightFoot, "Hips/RightUpperLeg", "RightLowerLeg", "RightFoot");
}

void FigureIK::SolveLimb(const IKGoalState& g, const Limb& limb, const Vector3& bendHint) {
  if (g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f) return;
  Transform* upper = limb.upper;
  Transform* lower = limb.lower;
  Transform* end = limb.end;
  // The end is found through the lower bone and that through the upper, so this one test covers
  // all three.
  if (!end) return;
  if (g.positionWeight > 0.0f) {
    const Vector3 u = upper->Position();
    const Vector3 l = lower->Position();
    const Vector3 e = end->Position();
    const Vector3 target = Vector3::Lerp(e, g.position, g.positionWeight);
    const float a = Vector3::Distance(u, l);
    const float b = Vector3::Distance(l, e);
    Vector3 toTarget = target - u;
    // Keeps the three sides a real triangle: bones of 0.3 and 0.25 allow 0.051 to 0.549, so a
    // target 0.8 away leaves the limb almost straight, pointing at it.
    const float d = std::clamp(toTarget.Magnitude(), std::fabs(a - b) + 1e-3f, a + b - 1e-3f);
    const Vector3 dir = toTarget.Normalized();
    // The bend keeps to the plane of the limb's current bend, or the hint when it is straight.
    Vector3 bend = (l - u) - dir * Vector3::Dot(l - u, dir);
    if (bend.SqrMagnitude() < 1e-6f) bend = bendHint - dir * Vector3::Dot(bendHint, dir);
    bend = bend.Normalized();
    // With a, b and d all 0.3, cosA is 0.5 and the joint lies 0.15 along dir and 0.26 along the
    // bend.
    const float cosA = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
    const Vector3 joint = u + dir * (a * cosA) + bend * (a * std::sqrt(1.0f - cosA * cosA));
    upper->SetRotation(Quaternion::FromToRotation(l - u, joint - u) * upper->Rotation());
    // Turning the upper bone has carried the lower bones along, so their positions are read
    // afresh.
    const Vector3 endNow = end->Position();
    const Vector3 jointNow = lower->Position();
    const Vector3 reach = u + dir * d;
    lower->SetRotation(Quaternion::FromToRotation(endNow - jointNow, reach - jointNow) *
                       lower->Rotation());
  }
  // Comes after the bending, which would otherwise turn the hand or foot away again.
  if (g.rotationWeight > 0.0f) {
    end->SetRotation(Quaternion::Slerp(end->Rotation(), g.rotation, g.rotationWeight));
  }
}

}  // namespace wh
