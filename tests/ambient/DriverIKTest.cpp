// The driver's IK pass: each enabled pair of limbs reaches its targets with full weights, a
// switched-off pair is left as the animation posed it.
#include <gtest/gtest.h>

#include "ambient/DriverIK.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace wh {
namespace {

TEST(DriverIK, SetsGoalsOnlyForTheEnabledLimbs) {
  Engine engine;
  struct Case {
    bool hands, feet;
  };
  // All four combinations run, so a switch that also affected the other pair would show up.
  for (const Case c :
       {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    GameObject* figure = GameObject::Create("Driver");
    auto* ik = figure->AddComponent<DriverIK>();
    ik->_animator = figure->AddComponent<Animator>();
    ik->_setHandIk = c.hands;
    ik->_setFootIk = c.feet;
    // The order must match the AvatarIKGoal values, because the index is cast to a goal below: 0
    // and 1 are the feet, 2 and 3 the hands.
    Transform** targets[] = {&ik->_leftFootIk, &ik->_rightFootIk, &ik->_leftHandIk,
                             &ik->_rightHandIk};
    for (int i = 0; i < 4; ++i) {
      // Each target gets its own x and yaw, so a limb sent to another limb's target fails the
      // checks.
      Transform* t = GameObject::Create("Target", figure->transform)->transform;
      t->SetPositionAndRotation({static_cast<float>(i), 1.0f, 2.0f},
                                Quaternion::Euler(0.0f, 30.0f * i, 10.0f));
      *targets[i] = t;
    }
    ik->OnAnimatorIK(0);
    const IKGoals& goals = ik->_animator->GetIKGoals();
    for (int i = 0; i < 4; ++i) {
      const IKGoalState& g = goals.Get(static_cast<AvatarIKGoal>(i));
      const bool on = i < 2 ? c.feet : c.hands;
      EXPECT_EQ(g.positionWeight, on ? 1.0f : 0.0f) << i;
      EXPECT_EQ(g.rotationWeight, on ? 1.0f : 0.0f) << i;
      if (on) {
        EXPECT_LT(Vector3::Distance(g.position, (*targets[i])->Position()), 1e-5f) << i;
        // A dot product near 1 means that the two rotations are practically the same.
        EXPECT_GT(Quaternion::Dot(g.rotation, (*targets[i])->Rotation()), 0.9999f) << i;
      }
    }
  }
}

}  // namespace
}  // namespace wh
