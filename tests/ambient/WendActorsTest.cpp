// The small ambient actors: the blast, the pose copy between rigs, the rolled ball and the two
// mouse cameras.
#include <gtest/gtest.h>

#include "ambient/HumanRigCopy.h"
#include "ambient/WendBlastSurroundingEffect.h"
#include "ambient/WendRollBall.h"
#include "ambient/WendThirdPersonCamera360.h"
#include "ambient/WendThirdPersonCarmera.h"
#include "platform/core/Engine.h"
#include "platform/packages/pedestrians/PedestrianAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace wh {
namespace {

// Walking speed is zero so that the agent keeps the distance it was given while the blast runs,
// and the collider is a trigger so that it pushes nothing.
PedestrianAgent* StandingAgent(const Vector3& at) {
  GameObject* o = GameObject::Create("Walker");
  o->transform->SetPosition(at);
  auto* body = o->AddComponent<BoxCollider>();
  body->SetSize({0.5f, 1.7f, 0.5f});
  body->SetIsTrigger(true);
  auto* agent = o->AddComponent<PedestrianAgent>();
  agent->SetWalkingSpeed(0.0f);
  return agent;
}

TEST(WendBlastSurroundingEffect, KillsWithinItsRadiusThenThrowsTheBodiesAroundAndGoes) {
  Engine engine;
  // The blast sits at the origin, so these agents are 10 m and 60 m away and its killing radius
  // has to fall between the two.
  PedestrianAgent* near = StandingAgent({10.0f, 0.0f, 0.0f});
  PedestrianAgent* far = StandingAgent({0.0f, 0.0f, 60.0f});
  GameObject* crate = GameObject::Create("Crate");
  crate->transform->SetPosition({5.0f, 0.5f, 0.0f});
  crate->AddComponent<BoxCollider>();
  auto* body = crate->AddComponent<Rigidbody>();
  // The crate starts kinematic so that its release can be observed: the flag turning false is the
  // sign that the blast has reached it.
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  engine.RunFrame();

  GameObject* blast = GameObject::Create("Blast");
  blast->AddComponent<WendBlastSurroundingEffect>();
  // The Ref tests false once its object is destroyed, which lets the end of the test ask about the
  // blast without touching a dead pointer.
  Ref<GameObject> alive = blast;
  engine.RunFrame();
  EXPECT_TRUE(near->IsDead());
  EXPECT_FALSE(far->IsDead());
  // Counted from the blast's first frame, the checks fall at about 0.25 s, 0.40 s and 0.95 s, on
  // either side of the throw at a third of a second and after the removal at 0.9 s.
  engine.RunFor(0.25);
  EXPECT_TRUE(body->isKinematic()) << "the bodies are thrown a third of a second later";
  engine.RunFor(0.15);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(alive);
  engine.RunFor(0.55);
  EXPECT_FALSE(alive) << "gone 0.9 s after its first frame";
}

// Hips with Spine/Head and LeftLeg in the source; the target has Spine/Head, an extra Tail
// and a Cape whose child is named Head too.
struct Rig {
  Transform *hips, *spine, *head, *leg, *tail, *capeHead;
};
Rig MakeRig(const char* name, bool target) {
  // Value-initialised, so the nodes a rig lacks stay null: tail and capeHead in the source, leg in
  // the target.
  Rig r{};
  r.hips = GameObject::Create(name)->transform;
  r.spine = GameObject::Create("Spine", r.hips)->transform;
  r.head = GameObject::Create("Head", r.spine)->transform;
  if (!target) {
    r.leg = GameObject::Create("LeftLeg", r.hips)->transform;
    return r;
  }
  r.tail = GameObject::Create("Tail", r.hips)->transform;
  Transform* cape = GameObject::Create("Cape", r.hips)->transform;
  r.capeHead = GameObject::Create("Head", cape)->transform;
  return r;
}

TEST(HumanRigCopy, CopiesThePoseByNameOnceAndSkipsWhatHasNoNamesake) {
  Engine engine;
  Rig source = MakeRig("Source", false);
  Rig target = MakeRig("Target", true);
  source.hips->SetPosition({1.0f, 2.0f, 3.0f});
  source.spine->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
  // The head's world position depends on all three edits: its offset turned by the spine's 30
  // degrees is about (0.05, 0.7, 0.087), which the hips carry to (1.05, 2.7, 3.087). Comparing
  // world positions therefore checks the whole chain.
  source.head->SetLocalPosition({0.0f, 0.7f, 0.1f});
  source.head->SetLocalScale({1.2f, 1.2f, 1.2f});
  auto* copy = GameObject::Create("Copier")->AddComponent<HumanRigCopy>();
  copy->sourceRoot = source.hips;
  copy->targetRoot = target.hips;
  engine.RunFrame();
  EXPECT_EQ(target.hips->Position(), Vector3::Zero()) << "nothing before runOnce is set";

  copy->runOnce = true;
  engine.RunFrame();
  // The component clears the flag itself, so each further copy has to be asked for again.
  EXPECT_FALSE(copy->runOnce);
  EXPECT_TRUE(Vector3::Distance(target.hips->Position(), {1.0f, 2.0f, 3.0f}) < 1e-4f);
  EXPECT_TRUE(Vector3::Distance(target.head->Position(), source.head->Position()) < 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(target.spine->Rotation(), source.spine->Rotation()), 0.0f, 0.01f);
  EXPECT_EQ(target.head->LocalScale(), (Vector3{1.2f, 1.2f, 1.2f}));
  // The cape's Head is not a direct namesake of the source's Head, and the tail has none.
  EXPECT_EQ(target.capeHead->LocalPosition(), Vector3::Zero());
  EXPECT_EQ(target.tail->LocalPosition(), Vector3::Zero());

  // The source moves while the flag is down; a copier that ran every frame would drag the target
  // along to (9, 9, 9).
  source.hips->SetPosition({9.0f, 9.0f, 9.0f});
  engine.RunFrame();
  EXPECT_TRUE(Vector3::Distance(target.hips->Position(), {1.0f, 2.0f, 3.0f}) < 1e-4f)
      << "copied once";

  LogCapture log;
  copy->sourceRoot = nullptr;
  // The earlier copy cleared the flag, so it is raised again to make the copier look at its roots,
  // one of which is now null.
  copy->runOnce = true;
  engine.RunFrame();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Source or target root is not assigned."));
}

TEST(WendRollBall, RollsWithTheAxesAndJumpsOnlyOnTheSpaceKeysFrame) {
  Engine engine;
  GameObject* ball = GameObject::Create("Ball");
  ball->AddComponent<SphereCollider>();
  auto* body = ball->AddComponent<Rigidbody>();
  // There is no ground under the ball, so gravity would build up a fall and spoil the checks on
  // vertical speed.
  body->SetUseGravity(false);
  ball->AddComponent<WendRollBall>();
  engine.RunFrame();
  InputState& input = engine.GetInput();
  input.SetAxis("Horizontal", 1.0f);
  input.SetAxis("Vertical", -0.5f);
  engine.RunFor(1.0);
  const Vector3 v = body->velocity();
  // Force 10 along x and -5 along z for a second on a body of mass 1.
  EXPECT_NEAR(v.x, 10.0f, 0.5f);
  EXPECT_NEAR(v.z, -5.0f, 0.5f);
  EXPECT_NEAR(v.y, 0.0f, 1e-3f);
  // The axis and the key are tried in separate frames, so that a jump bound to the axis shows up
  // before the key is pressed.
  input.SetAxis("Jump", 1.0f);
  engine.RunFrame();
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-3f) << "the jump axis alone does not jump";
  input.PressKey(Key::Space);
  engine.RunFrame();
  EXPECT_GT(body->velocity().y, 1.0f);
}

TEST(WendThirdPersonCameras, FindTheirTargetByNameAndKeepTheirDistance) {
  Engine engine;
  GameObject* player = GameObject::Create("Player");
  // The player stands away from the origin and nobody assigns a target, so a camera that failed to
  // find it could not pass the distance checks by luck.
  player->transform->SetPosition({10.0f, 0.0f, 20.0f});
  auto* orbit = GameObject::Create("Orbit")->AddComponent<WendThirdPersonCamera360>();
  auto* chase = GameObject::Create("Chase")->AddComponent<WendThirdPersonCarmera>();
  // The mouse axis stays deflected for the whole run, so the orbit's angle is not predicted; only
  // its distance from the focus is checked, which holds at any angle.
  engine.GetInput().SetAxis("Mouse X", 5.0f);
  engine.RunFor(3.0);
  ASSERT_EQ(orbit->target.Get(), player->transform);
  ASSERT_EQ(chase->target.Get(), player->transform);
  const Vector3 focus = player->transform->Position() + Vector3{0.0f, orbit->height, 0.0f};
  EXPECT_NEAR(Vector3::Distance(orbit->transform->Position(), focus), orbit->distance, 1e-3f);
  // Chasing from behind (the player faces +z) at its height.
  const Vector3 behind = chase->transform->Position() - player->transform->Position();
  // The chase camera gets looser tolerances than the orbit, whose distance must match to a
  // millimetre.
  EXPECT_NEAR(behind.z, -chase->distance, 0.2f);
  EXPECT_NEAR(behind.y, chase->height, 0.1f);
  // The negated offset points from the camera to the player, and a dot product above 0.99 keeps
  // the view within about 8 degrees of it.
  EXPECT_GT(Vector3::Dot(chase->transform->Forward(), -behind.Normalized()), 0.99f);
}

}  // namespace
}  // namespace wh
