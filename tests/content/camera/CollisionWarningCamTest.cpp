// The collision-warning camera on a bus: placed at the end the gear drives towards, shown while
// something (not the ground, not the bus itself) is inside its volume there, never in park, and
// moved to the other end soon after a gear change.
#include <gtest/gtest.h>

#include "camera/CollisionCamCheck.h"
#include "content/camera/CollisionWarningCam.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/Torv_UIController.h"

namespace wh {
namespace {

constexpr float kBusLength = 12.0f;

class CollisionWarningCamTest : public ::testing::Test {
 protected:
  // A 12 m bus body on the ground facing +x, its body box as the "HumanCollider", and the
  // mobile controls' gear selector.
  void SetUp() override {
    GameObject* ground = GameObject::Create("Ground");
    auto* floor = ground->AddComponent<BoxCollider>();
    floor->SetCenter({0.0f, -0.5f, 0.0f});
    floor->SetSize({200.0f, 1.0f, 200.0f});

    bus = GameObject::Create("Bus")->transform;
    bus->SetEulerAngles({0.0f, 90.0f, 0.0f});
    auto* body = bus->gameObject->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* hull = GameObject::Create("Hull", bus)->AddComponent<BoxCollider>();
    hull->SetCenter({0.0f, 1.6f, 0.0f});
    hull->SetSize({2.5f, 2.8f, kBusLength});
    auto* human = GameObject::Create("HumanCollider", bus)->AddComponent<BoxCollider>();
    human->SetCenter({0.0f, 1.55f, 0.0f});
    human->SetSize({2.55f, 3.1f, kBusLength});
    human->SetEnabled(false);
    Torv_SceneManager::Instance()->RegisterPlayer(bus);

    GameObject* controls = GameObject::Create("Controls");
    auto* mobile = controls->AddComponent<Torv_MobileButtons>();
    GameObject* gearObject = GameObject::Create("Gear", controls->transform);
    gear = gearObject->AddComponent<Torv_UIController>();
    gear->isGear = true;
    mobile->gearButton = gear;
  }

  CollisionCamCheck* Attach() {
    GameObject* cam = engine.Instantiate(CollisionWarningCamPrefab(), bus);
    engine.RunFrame();
    return cam->GetComponent<CollisionCamCheck>();
  }

  // A cone `ahead` metres beyond the bus's front (negative: beyond its back).
  GameObject* Cone(float ahead) {
    GameObject* cone = GameObject::Create("Cone");
    const float along = kBusLength * 0.5f + std::abs(ahead);
    cone->transform->SetPosition(bus->Forward() * (ahead > 0 ? along : -along) +
                                 Vector3(0.0f, 0.4f, 0.0f));
    auto* capsule = cone->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(0.8f);
    return cone;
  }

  bool Shown(const CollisionCamCheck* check) const {
    return check->ChildCam() && check->ChildCam()->ActiveSelf();
  }

  Engine engine;
  Transform* bus = nullptr;
  Torv_UIController* gear = nullptr;
};

TEST_F(CollisionWarningCamTest, ShowsTheEndTheGearDrivesTowardsWhileSomethingIsThere) {
  struct Case {
    float gear;
    float coneAhead;  // where the cone stands, beyond the front (+) or the back (-)
    bool shown;
  };
  const Case cases[] = {
      {1.0f, 2.0f, true},   {-1.0f, -2.0f, true}, {1.0f, -2.0f, false},
      {-1.0f, 2.0f, false}, {0.0f, 2.0f, false},  {0.0f, -2.0f, false},
  };
  for (const Case& c : cases) {
    gear->ChangeGear(c.gear);
    CollisionCamCheck* check = Attach();
    engine.RunFor(1.0);
    EXPECT_FALSE(Shown(check)) << "gear " << c.gear << ": the ground or the bus counted";
    GameObject* cone = Cone(c.coneAhead);
    engine.RunFor(1.0);
    EXPECT_EQ(Shown(check), c.shown) << "gear " << c.gear << ", cone at " << c.coneAhead;
    // Hidden at the next look, half a second on at most.
    cone->transform->SetPosition({0.0f, 0.4f, 40.0f});
    engine.RunFor(0.55);
    EXPECT_FALSE(Shown(check)) << "gear " << c.gear << ": still shown after the cone left";
    engine.Destroy(cone);
    engine.Destroy(check->gameObject);
    engine.RunFrame();
  }
}

TEST_F(CollisionWarningCamTest, KnockablePropsCountButStopsAndZonesDoNot) {
  struct Case {
    const char* what;
    const char* tag;
    int layer;
    bool shown;
  };
  const Layers& layers = engine.GetLayers();
  const Case cases[] = {
      {"a knockable prop", "Destructable", layers.NameToLayer("Prop"), true},
      {"a stop's trigger", "Interactable", layers.NameToLayer("Interactable"), false},
      {"a zone queries look past", "Untagged", Layers::kIgnoreRaycast, false},
  };
  gear->ChangeGear(-1.0f);
  CollisionCamCheck* check = Attach();
  for (const Case& c : cases) {
    GameObject* trigger = Cone(-2.0f);
    trigger->tag = c.tag;
    trigger->layer = c.layer;
    trigger->GetComponent<CapsuleCollider>()->SetIsTrigger(true);
    engine.RunFor(1.0);
    EXPECT_EQ(Shown(check), c.shown) << c.what;
    trigger->transform->SetPosition({0.0f, 0.4f, 40.0f});
    engine.RunFor(1.0);
    engine.Destroy(trigger);
  }
}

TEST_F(CollisionWarningCamTest, AConeSwitchedOffInsideTheVolumeEndsTheWarning) {
  gear->ChangeGear(-1.0f);
  CollisionCamCheck* check = Attach();
  GameObject* cone = Cone(-2.0f);
  engine.RunFor(1.0);
  ASSERT_TRUE(Shown(check));
  // Knocked props are switched off where they stand: no physics step reports them leaving.
  cone->SetActive(false);
  engine.RunFor(1.1);
  EXPECT_FALSE(Shown(check));
}

TEST_F(CollisionWarningCamTest, StandsBeyondTheEndAndMovesToTheOtherEndAfterAGearChange) {
  gear->ChangeGear(1.0f);
  CollisionCamCheck* check = Attach();
  const Vector3 front = bus->Forward() * (kBusLength * 0.5f + 1.0f) + Vector3(0.0f, 3.55f, 0.0f);
  EXPECT_LT(Vector3::Distance(check->transform->Position(), front), 1e-4f);
  EXPECT_GT(Vector3::Dot(check->transform->Forward(), bus->Forward()), 0.9999f);

  gear->ChangeGear(-1.0f);
  engine.RunFor(0.6);
  const Vector3 back = -bus->Forward() * (kBusLength * 0.5f + 1.0f) + Vector3(0.0f, 3.55f, 0.0f);
  EXPECT_LT(Vector3::Distance(check->transform->Position(), back), 1e-4f);
  EXPECT_LT(Vector3::Dot(check->transform->Forward(), bus->Forward()), -0.9999f);
}

TEST_F(CollisionWarningCamTest, ABusWithoutItsBodyBoxSwitchesTheWarningOff) {
  engine.Destroy(bus->Find("HumanCollider")->gameObject);
  engine.RunFrame();
  CollisionCamCheck* check = Attach();
  EXPECT_FALSE(check->gameObject->ActiveSelf());
}

}  // namespace
}  // namespace wh
