// Procedural people: every named state is there and poses the body on the ground, cross-fades
// blend from one state into the next, and IK puts a hand on its goal.
#include <gtest/gtest.h>

#include "content/people/FigureIK.h"
#include "content/people/HumanFigure.h"
#include "content/people/PeopleClips.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedRenderer.h"

namespace wh {
namespace {

float LowestFoot(GameObject* figure) {
  const float l = figure->transform->Find("Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot")->Position().y;
  const float r =
      figure->transform->Find("Hips/RightUpperLeg/RightLowerLeg/RightFoot")->Position().y;
  return std::min(l, r);
}

TEST(HumanFigure, EveryNamedStatePlaysWithFeetOnTheGround) {
  Engine engine;
  FigureLook look;
  GameObject* figure = BuildHumanFigure(look);
  engine.RunFrame();
  auto* animator = figure->GetComponent<Animator>();
  // Standing and walking states keep a foot at ankle height (5 cm above the floor).
  for (const char* state : {"Idle 0", "Idle 1", "Idle 2", "Idle 3", "Walk", "Run", "Stand", "Talk",
                            "Gesture", "StairsUp", "StairsDown", "Idle"}) {
    ASSERT_TRUE(animator->HasState(state)) << state;
    animator->Play(state);
    float lowest = 10.0f;
    for (int i = 0; i < 30; ++i) {
      animator->Step(0.033f);
      lowest = std::min(lowest, LowestFoot(figure));
    }
    EXPECT_NEAR(lowest, 0.05f, 0.06f) << state;
  }
  for (auto [state, hips] : {std::pair{"Sit", PeopleClips::kSeatHips},
                             std::pair{"Sitting2", PeopleClips::kChildSeatHips},
                             std::pair{"Sitting3", PeopleClips::kSeatHips}}) {
    ASSERT_TRUE(animator->HasState(state)) << state;
    animator->Play(state);
    animator->Step(0.1f);
    EXPECT_NEAR(figure->transform->Find("Hips")->Position().y, hips, 0.01f) << state;
  }
  animator->Play("Fall");
  animator->Step(1.0f);
  EXPECT_LT(figure->transform->Find("Hips")->Position().y, 0.2f);
  EXPECT_LT(figure->transform->Find("Hips/Spine")->Up().y, 0.2f);  // lying, not floating
}

TEST(HumanFigure, CrossFadeBlendsFromOneStateIntoTheNext) {
  Engine engine;
  GameObject* figure = BuildHumanFigure(FigureLook{});
  engine.RunFrame();
  auto* animator = figure->GetComponent<Animator>();
  Transform* hips = figure->transform->Find("Hips");
  animator->Play("Idle 0");
  animator->Step(0.1f);
  const float standing = hips->LocalPosition().y;
  animator->CrossFade("Sit", 0.25f);  // a quarter of the 4 s sit: 1 s
  EXPECT_EQ(animator->CurrentStateName(), "Sit");
  animator->Step(0.5f);
  EXPECT_TRUE(animator->IsInTransition());
  const float midway = hips->LocalPosition().y;
  EXPECT_LT(midway, standing - 0.05f);
  EXPECT_GT(midway, 0.55f);
  animator->Step(1.0f);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_NEAR(hips->LocalPosition().y, 0.5f, 0.01f);
}

TEST(HumanFigure, LooksVaryAndIKPutsTheHandOnItsGoal) {
  Engine engine;
  Rng rng(7);
  int children = 0, bags = 0;
  for (int i = 0; i < 50; ++i) {
    const FigureLook look = FigureLook::Random(rng);
    children += look.age == FigureLook::Age::Child;
    bags += look.bag;
  }
  EXPECT_GT(children, 3);
  EXPECT_GT(bags, 3);

  GameObject* figure = BuildHumanFigure(FigureLook{});
  figure->AddComponent<FigureIK>();
  engine.RunFrame();
  const Vector3 wheel{0.25f, 1.2f, 0.35f};  // within the arm's 0.55 m reach
  auto* animator = figure->GetComponent<Animator>();
  animator->SetIKPosition(AvatarIKGoal::RightHand, wheel);
  animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
  engine.RunFrame();
  const Vector3 hand =
      figure->transform->Find("Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand")->Position();
  EXPECT_LT(Vector3::Distance(hand, wheel), 0.02f);
}

// Figures built alike draw one shared mesh per level whatever their colours and girth; a
// different build (a bag, long hair, a child's head) has its own.
TEST(HumanFigure, FiguresOfOneBuildShareTheirMeshes) {
  Engine engine;
  FigureLook plain;
  FigureLook stout = plain;
  stout.girth = 1.25f;
  stout.top = Color{0.9f, 0.1f, 0.1f};
  FigureLook carrying = plain;
  carrying.bag = true;
  auto skinOf = [](const FigureLook& look) {
    return BuildHumanFigure(look)->GetComponent<SkinnedRenderer>();
  };
  SkinnedRenderer* a = skinOf(plain);
  SkinnedRenderer* b = skinOf(stout);
  SkinnedRenderer* c = skinOf(carrying);
  ASSERT_TRUE(a && b && c);
  ASSERT_EQ(a->lods.size(), static_cast<size_t>(FigureSkin::kLevels));
  for (size_t level = 0; level < a->lods.size(); ++level) {
    EXPECT_EQ(a->lods[level].mesh, b->lods[level].mesh) << level;
    EXPECT_NE(a->lods[level].mesh, c->lods[level].mesh) << level;
  }
  // Each level is cheaper than the one before.
  for (size_t level = 1; level < a->lods.size(); ++level)
    EXPECT_LT(a->lods[level].mesh->Triangles().size(), a->lods[level - 1].mesh->Triangles().size());
  EXPECT_FLOAT_EQ(b->stretch.x, 1.25f);
  EXPECT_FLOAT_EQ(b->paints[FigureSkin::Top].r, 0.9f);
  // The per-figure reference keeps its own mesh.
  GameObject* reference = BuildHumanFigure(plain, nullptr, "Char", FigureSkin::Drawing::PerFigure);
  EXPECT_EQ(reference->GetComponent<SkinnedRenderer>(), nullptr);
  EXPECT_NE(reference->GetComponent<MeshRenderer>(), nullptr);
}

}  // namespace
}  // namespace wh
