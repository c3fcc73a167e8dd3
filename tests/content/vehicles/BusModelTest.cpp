// The drawn buses: every bus of the content carries the nodes the passengers, the door cycle
// and the cameras look up; its interior views sit above the floor inside the body; the door
// goes through its states; each camera view shows its own parts and the brake lamps glow while
// braking; each side's indicators blink on command; the passengers' volumes sit at
// the door along their walk; and the static
// parts stay merged into a handful of draws.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/vehicles/BusCabView.h"
#include "content/vehicles/BusDoor.h"
#include "content/vehicles/BusDriver.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/MeshMerger.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "transport/BusPickDropDataHolder.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VParticleEffects.h"
#include "vehicle/VehicleProperties.h"

namespace wh {
namespace {

std::vector<std::string> ContentBuses() {
  Engine names;
  return BusPrefabNames();
}

class BusModelTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    settings_ = LoadBusSettings(GetParam());
    bus_ = Engine::Current().Instantiate(BusPrefab(GetParam()), Vector3::Zero(),
                                         Quaternion::Identity());
    ASSERT_NE(bus_, nullptr);
  }
  Transform* Node(const char* path) const { return bus_->transform->Find(path); }
  // The highest floor surface under a point of the cabin (the floor mesh, wheel boxes and
  // stairs included).
  float FloorTop() const {
    Transform* floor = Node("Interior/Floor");
    return floor->gameObject->GetComponent<MeshFilter>()->mesh->GetBounds().Max().y;
  }

  Engine engine_;
  BusSettings settings_;
  GameObject* bus_ = nullptr;
};

TEST_P(BusModelTest, CarriesTheNodesThePassengersDoorAndCamerasLookUp) {
  for (const char* path : {"Door",
                           "Door/LeafFront",
                           "Door/LeafRear",
                           "Entrance",
                           "PassengersPathInsideBus",
                           "PassengersStuff/StairsVolume",
                           "PassengersStuff/EntranceVolume",
                           "PassengersStuff/SeatAreaVolume",
                           "Interior/Seats",
                           "Interior/DriverView",
                           "Interior/DriverView2nd",
                           "Interior/Cab/SteeringWheel",
                           "Interior/Cab/Speedometer/Needle",
                           "Interior/Shell",
                           "LookAtPositions",
                           "CamTarget",
                           "CamTargetY",
                           "Model/Lamps/HeadLamps",
                           "Model/Lamps/TailLamps",
                           "Model/Lamps/BrakeLamps",
                           "Model/Lamps/IndicatorsLeft",
                           "Model/Lamps/IndicatorsRight",
                           "Model/DestinationSigns",
                           "Model/SideMirrors/LeftMirror",
                           "Model/SideMirrors/RightMirror"}) {
    EXPECT_NE(Node(path), nullptr) << GetParam() << " has no " << path;
  }
  auto* door = Node("Door")->GetComponent<Animator>();
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->HasState("Open"));
  EXPECT_TRUE(door->HasState("Close"));
  auto* pickDrop = bus_->GetComponent<BusPickDropDataHolder>();
  ASSERT_NE(pickDrop, nullptr);
  EXPECT_EQ(pickDrop->GetDoor(), door);
  EXPECT_EQ(pickDrop->GetEnteranceOfBus(), Node("Entrance"));
  EXPECT_EQ(pickDrop->GetPassengersStuff(), Node("PassengersStuff")->gameObject);
  EXPECT_FALSE(pickDrop->GetPassengersStuff()->ActiveSelf());
  WaypointsGroup* path = pickDrop->GetPassengersPathInsdieBus();
  ASSERT_NE(path, nullptr);
  EXPECT_GE(path->NodeCount(), 3);
  EXPECT_EQ(path->NodeCount(), Node("PassengersPathInsideBus")->ChildCount());
  EXPECT_GE(pickDrop->GetUnboardingPassengerWayNum(), 0);
  EXPECT_LT(pickDrop->GetUnboardingPassengerWayNum(), path->NodeCount());
  // The path starts outside the door and ends inside, and rides along with the bus.
  EXPECT_GT(path->NodePosition(0).x, settings_.width * 0.5f);
  EXPECT_LT(std::abs(path->NodePosition(path->NodeCount() - 1).x), settings_.width * 0.5f);
  const Vector3 before = path->NodePosition(1);
  bus_->transform->SetPosition({5.0f, 0.0f, 20.0f});
  EXPECT_NEAR((path->NodePosition(1) - before - Vector3(5.0f, 0.0f, 20.0f)).Magnitude(), 0.0f,
              1e-4f);
  EXPECT_GE(Node("LookAtPositions")->ChildCount(), 3);
  // The rain look swaps the material on each mirror's first child: its glass.
  EXPECT_EQ(Node("Model/SideMirrors/LeftMirror")->GetChild(0)->gameObject->name, "Glass");
  // A passenger seat for every two metres of bus at least, each one inside the cabin.
  Transform* seats = Node("Interior/Seats");
  EXPECT_GE(seats->ChildCount(), static_cast<int>(settings_.length / 2.0f));
  for (int i = 0; i < seats->ChildCount(); ++i) {
    const Vector3 p = seats->GetChild(i)->LocalPosition();
    EXPECT_LT(std::abs(p.x), settings_.width * 0.5f) << "seat " << i;
    EXPECT_LT(std::abs(p.z), settings_.length * 0.5f) << "seat " << i;
    EXPECT_GT(p.y, settings_.groundClearance) << "seat " << i;
  }
}

TEST_P(BusModelTest, InteriorViewsSitAboveTheFloorInsideTheBody) {
  const float floorTop = FloorTop();
  for (const char* path : {"Interior/DriverView", "Interior/DriverView2nd"}) {
    const Vector3 p = Node(path)->LocalPosition();
    EXPECT_LT(std::abs(p.x), settings_.width * 0.5f - 0.1f) << path;
    EXPECT_LT(std::abs(p.z), settings_.length * 0.5f - 0.1f) << path;
    EXPECT_LT(p.y, settings_.height - 0.1f) << path;
    // Seated or standing eyes, not the floor and not the bus's root under it.
    EXPECT_GT(p.y, settings_.groundClearance + 1.0f) << path;
    EXPECT_GT(p.y, floorTop - 0.6f) << path;
  }
  // Neither view stands inside a passenger seat.
  Transform* seats = Node("Interior/Seats");
  for (const char* path : {"Interior/DriverView", "Interior/DriverView2nd"}) {
    const Vector3 p = Node(path)->LocalPosition();
    for (int i = 0; i < seats->ChildCount(); ++i) {
      const Vector3 d = seats->GetChild(i)->LocalPosition() - p;
      EXPECT_GT(Vector3(d.x, 0.0f, d.z).Magnitude(), 0.35f) << path << " in seat " << i;
    }
  }
  // The driver sits in the front, on the side away from the door.
  const Vector3 driver = Node("Interior/DriverView")->LocalPosition();
  EXPECT_GT(driver.z, settings_.length * 0.5f - 2.5f);
  EXPECT_LT(driver.x, 0.0f);
  EXPECT_GT(Node("Door")->LocalPosition().x, 0.0f);
}

TEST_P(BusModelTest, TheDoorOpensAndClosesThroughItsStates) {
  engine_.RunFrames(2);
  auto* door = Node("Door")->GetComponent<Animator>();
  Transform* front = Node("Door/LeafFront");
  Transform* rear = Node("Door/LeafRear");
  const Vector3 closedFront = front->LocalPosition();
  const Vector3 closedRear = rear->LocalPosition();
  EXPECT_EQ(door->CurrentStateName(), "Closed");

  door->Play("Open");
  EXPECT_EQ(door->CurrentStateName(), "Open");
  EXPECT_FLOAT_EQ(door->CurrentStateLength(), kDoorSwingSeconds);
  door->Step(kDoorSwingSeconds * 0.5f);
  const float halfway = front->LocalPosition().z;
  door->Step(kDoorSwingSeconds);
  // Pushed out of the body, then slid apart: front leaf forward, rear leaf back.
  EXPECT_GT(front->LocalPosition().x, closedFront.x + 0.05f);
  EXPECT_GT(front->LocalPosition().z, halfway);
  EXPECT_GT(front->LocalPosition().z, closedFront.z + 0.4f);
  EXPECT_LT(rear->LocalPosition().z, closedRear.z - 0.4f);

  door->Play("Close");
  EXPECT_EQ(door->CurrentStateName(), "Close");
  EXPECT_FLOAT_EQ(door->CurrentStateLength(), kDoorSwingSeconds);
  door->Step(kDoorSwingSeconds * 1.5f);
  EXPECT_NEAR((front->LocalPosition() - closedFront).Magnitude(), 0.0f, 1e-4f);
  EXPECT_NEAR((rear->LocalPosition() - closedRear).Magnitude(), 0.0f, 1e-4f);
}

// Built as seen from outside; each view shows its own parts of this bus.
TEST_P(BusModelTest, EachCameraViewShowsItsPartsOfTheBus) {
  engine_.RunFrames(1);
  auto* props = bus_->GetComponent<VehicleProperties>();
  ASSERT_NE(props, nullptr);
  auto shown = [&](const char* path) {
    Transform* t = Node(path);
    return t && t->gameObject->ActiveInHierarchy();
  };
  Material* glass = Node("Model/Glass")->GetComponent<MeshRenderer>()->GetMaterial(0);
  EXPECT_EQ(props->glassMaterial, glass);
  const float alpha = glass->color.a;
  EXPECT_GT(alpha, 0.0f);
  const struct {
    int view;  // -1: as built
    bool driver;
  } views[] = {{-1, true}, {1, false}, {2, true}, {0, true}};
  for (const auto& v : views) {
    if (v.view >= 0) props->ApplyCamChangeSettings(v.view);
    const bool inside = v.view > 0;
    SCOPED_TRACE(::testing::Message() << "view " << v.view);
    EXPECT_EQ(shown("Model/Paint"), !inside);
    EXPECT_TRUE(shown("Model/Trim")) << "the window frames stay";
    EXPECT_EQ(glass->color.a, inside ? 0.0f : alpha);
    EXPECT_EQ(shown("Interior/Shell"), inside);
    EXPECT_EQ(shown("Model/SideMirrors/LeftMirror/Glass"), inside);
    EXPECT_EQ(shown("Interior/Cab/SteeringWheel"), inside);
    EXPECT_EQ(shown("Interior/Cab/Speedometer/Needle"), inside);
    EXPECT_EQ(shown("Interior/SteeringWheelExt"), !inside);
    EXPECT_EQ(shown("Model/Lamps"), !inside);
    EXPECT_EQ(shown("Interior/Driver"), v.driver);
    EXPECT_EQ(bus_->GetComponent<VParticleEffects>()->steeringWheel,
              Node(inside ? "Interior/Cab/SteeringWheel" : "Interior/SteeringWheelExt"));
  }
  EXPECT_EQ(props->GetCamTaregt(), Node("CamTarget"));
  EXPECT_EQ(props->GetCamTargetY(), Node("CamTargetY"));
  EXPECT_FALSE(shown("HeadLightEffect")) << "a day level";
  EXPECT_EQ(props->_dayFourWheelsRainPS.size(), 4u);
  EXPECT_EQ(props->_nightFourWheelsRainPS.size(), 4u);
}

TEST_P(BusModelTest, TheBrakeLampsGlowOnlyWhileBraking) {
  auto* controller = bus_->GetComponent<Torv_CarControllerV3>();
  auto lamp = Node("Model/Lamps/BrakeLamps")->GetComponent<MeshRenderer>()->SharedMaterial();
  auto glow = [&] { return lamp->emissionColor.r; };
  engine_.RunFrames(2);
  EXPECT_EQ(glow(), 0.0f);
  controller->brakeInput = 1.0f;
  engine_.RunFrames(2);
  EXPECT_GT(glow(), 0.5f);
  controller->brakeInput = 0.0f;
  engine_.RunFrames(2);
  EXPECT_EQ(glow(), 0.0f);
}

// Each side blinks its own glows at the front, the rear and on the flank, on the registry's
// command, and its lamps glow with them.
TEST_P(BusModelTest, EachSidesIndicatorsBlinkOnTheRegistrysCommand) {
  auto* registry = GameObject::Create("_TorvSceneManager")->AddComponent<Torv_SceneManager>();
  registry->RegisterPlayer(bus_->transform);
  registry->vParticle = bus_->GetComponent<VParticleEffects>();
  ASSERT_NE(registry->vParticle.Get(), nullptr);
  const VParticleEffects& effects = *registry->vParticle.Get();
  const struct {
    const std::vector<LensFlare*>& flares;
    float sign;
  } sides[] = {{effects.leftIndicators, -1.0f}, {effects.rightIndicators, 1.0f}};
  for (const auto& side : sides) {
    ASSERT_EQ(side.flares.size(), 3u);
    float front = -1e9f, rear = 1e9f;
    for (LensFlare* f : side.flares) {
      const Vector3 p = bus_->transform->InverseTransformPoint(f->transform->Position());
      EXPECT_GT(p.x * side.sign, settings_.width * 0.3f) << "a glow on the wrong side";
      front = std::max(front, p.z);
      rear = std::min(rear, p.z);
    }
    EXPECT_GT(front, settings_.length * 0.45f);
    EXPECT_LT(rear, -settings_.length * 0.45f);
  }
  auto lit = [](const std::vector<LensFlare*>& flares) {
    int n = 0;
    for (LensFlare* f : flares) n += f->brightness == 1.0f;
    return n;
  };
  auto* cab = bus_->GetComponent<BusCabView>();
  engine_.RunFrames(2);
  EXPECT_EQ(lit(effects.leftIndicators) + lit(effects.rightIndicators), 0);
  registry->GetIndicatorInput(Torv_SceneManager::Indicator::right);
  engine_.RunFrames(1);
  EXPECT_EQ(lit(effects.rightIndicators), 3);
  EXPECT_EQ(lit(effects.leftIndicators), 0);
  EXPECT_TRUE(cab->IndicatorLit(1));
  EXPECT_FALSE(cab->IndicatorLit(0));
  engine_.RunFor(0.5);
  EXPECT_EQ(lit(effects.rightIndicators), 0);
  EXPECT_FALSE(cab->IndicatorLit(1));
}

// Whoever the volumes met during a run.
struct VolumeWatch : Behaviour {
  std::vector<Collider*> met;
  void OnTriggerEnter(Collider* other) override { met.push_back(other); }
  void OnTriggerStay(Collider* other) override { met.push_back(other); }
};

bool Contains(const BoxCollider& box, const Vector3& p) {
  const Vector3 d = p - box.transform->Position();
  const Vector3 half = box.size() * 0.5f;
  return std::abs(d.x) <= half.x && std::abs(d.y) <= half.y && std::abs(d.z) <= half.z;
}

// The passengers' volumes sit where their walk passes: the stairs inside the door, the floor
// just past the top step, and the turn into the aisle, in that order along the path.
TEST_P(BusModelTest, PassengerVolumesSitAtTheDoorsAlongThePath) {
  auto* holder = bus_->GetComponent<BusPickDropDataHolder>();
  holder->GetPassengersStuff()->SetActive(true);
  auto volume = [&](const char* name) {
    auto* box = Node((std::string("PassengersStuff/") + name).c_str())->GetComponent<BoxCollider>();
    EXPECT_NE(box, nullptr) << name;
    if (box) {
      EXPECT_TRUE(box->isTrigger()) << name;
      EXPECT_EQ(box->gameObject->layer, Layers::kIgnoreRaycast) << name;
      const float outer = std::abs(box->transform->Position().x) + box->size().x * 0.5f;
      EXPECT_LE(outer, settings_.width * 0.5f + 0.15f) << name << " sticks out of the body";
    }
    return box;
  };
  BoxCollider* stairs = volume("StairsVolume");
  BoxCollider* entrance = volume("EntranceVolume");
  BoxCollider* seatArea = volume("SeatAreaVolume");
  ASSERT_TRUE(stairs && entrance && seatArea);
  auto waypoint = [&](int i) {
    return Node(fmt::format("PassengersPathInsideBus/Waypoint{}", i).c_str())->Position();
  };
  const Vector3 chest{0.0f, 0.9f, 0.0f};
  // Across the whole opening: both door leaves' middles lie within the stairs and the slab.
  for (const char* leaf : {"Door/LeafFront", "Door/LeafRear"}) {
    const float z = Node(leaf)->Position().z;
    for (BoxCollider* box : {stairs, entrance}) {
      const Vector3 c = box->transform->Position();
      EXPECT_TRUE(Contains(*box, {c.x, c.y, z})) << leaf << " " << box->gameObject->name;
    }
  }
  EXPECT_FALSE(Contains(*stairs, waypoint(0) + chest)) << "the kerb is outside";
  EXPECT_TRUE(Contains(*stairs, waypoint(1) + chest * 0.5f)) << "the first step";
  EXPECT_TRUE(Contains(*stairs, Vector3::Lerp(waypoint(1), waypoint(2), 0.5f) + chest * 0.5f));
  EXPECT_FALSE(Contains(*entrance, waypoint(1) + chest));
  EXPECT_TRUE(Contains(*entrance, waypoint(2) + chest + Vector3{-0.15f, 0.0f, 0.0f}));
  EXPECT_FALSE(Contains(*seatArea, waypoint(2) + chest));
  EXPECT_TRUE(Contains(*seatArea, waypoint(3) + chest + Vector3{0.0f, 0.0f, -0.3f}));
  EXPECT_FALSE(Contains(*seatArea, waypoint(4) + chest)) << "the walk leaves it down the aisle";

  // A passenger on the stairs is met; the bus's own body never is.
  std::vector<VolumeWatch*> watches;
  for (BoxCollider* box : {stairs, entrance, seatArea})
    watches.push_back(box->gameObject->AddComponent<VolumeWatch>());
  GameObject* passenger = GameObject::Create("Passenger");
  passenger->layer = Engine::Current().GetLayers().NameToLayer("Human");
  passenger->transform->SetPosition(stairs->transform->Position());
  passenger->AddComponent<SphereCollider>()->SetRadius(0.2f);
  passenger->AddComponent<Rigidbody>()->SetIsKinematic(true);
  bus_->GetComponent<Rigidbody>()->SetIsKinematic(true);
  engine_.RunFor(0.1);
  EXPECT_NE(std::find(watches[0]->met.begin(), watches[0]->met.end(),
                      passenger->GetComponent<Collider>()),
            watches[0]->met.end());
  for (VolumeWatch* w : watches)
    for (Collider* c : w->met)
      EXPECT_FALSE(c->transform->IsChildOf(bus_->transform)) << c->gameObject->name;
}

// The driver sits on the driver's seat with both hands on the rim, and keeps them there as
// the wheel turns; the driver's own view hides the figure.
TEST_P(BusModelTest, TheDriverSitsWithBothHandsOnTheWheel) {
  Transform* driver = Node("Interior/Driver");
  ASSERT_NE(driver, nullptr);
  // From outside the hands hold the outside wheel, which the effects turn.
  Transform* wheel = Node("Interior/SteeringWheelExt");
  ASSERT_EQ(bus_->GetComponent<VParticleEffects>()->steeringWheel, wheel);
  engine_.RunFrames(3);
  const Vector3 hips = bus_->transform->InverseTransformPoint(driver->Find("Hips")->Position());
  const Vector3 view = Node("Interior/DriverView")->LocalPosition();
  EXPECT_NEAR(hips.x, view.x, 0.05f);
  EXPECT_LT(hips.y, view.y - 0.5f);
  EXPECT_GT(hips.y, Node("Interior/Floor")->LocalPosition().y + 0.4f);
  const char* hands[] = {"Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand",
                         "Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand"};
  auto grips = [&] {
    float worst = 0.0f;
    for (int side = 0; side < 2; ++side) {
      const Vector3 grip = wheel->TransformPoint(BusDriver::Grip(side == 0 ? -1 : 1));
      worst = std::max(worst, Vector3::Distance(driver->Find(hands[side])->Position(), grip));
    }
    return worst;
  };
  // How far the hands are off the rim, whatever the wheel's turn.
  auto offRim = [&] {
    float worst = 0.0f;
    for (const char* hand : hands) {
      const Vector3 p = wheel->InverseTransformPoint(driver->Find(hand)->Position());
      const float radial = std::sqrt(p.x * p.x + p.z * p.z) - BusDriver::kRimRadius;
      worst = std::max(worst, std::sqrt(radial * radial + p.y * p.y));
    }
    return worst;
  };
  EXPECT_LT(grips(), 0.04f);
  // The feet rest on the brake and the accelerator.
  for (const char* foot : {"Brake", "Accelerator"}) {
    const std::string path = std::string("Interior/Pedals/") + foot;
    const Transform* pedal = Node((path + "/" + foot + " Foot").c_str());
    ASSERT_NE(pedal, nullptr) << foot;
    const char* bone = foot[0] == 'B' ? "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot"
                                      : "Hips/RightUpperLeg/RightLowerLeg/RightFoot";
    EXPECT_LT(Vector3::Distance(driver->Find(bone)->Position(), pedal->Position()), 0.03f) << foot;
  }
  const Quaternion rest = wheel->LocalRotation();
  auto* controller = bus_->GetComponent<Torv_CarControllerV3>();
  for (float steer : {0.15f, 1.0f, -1.0f}) {
    controller->steerInput = steer;
    engine_.RunFrames(60);
    EXPECT_GT(Quaternion::Angle(rest, wheel->LocalRotation()), 5.0f) << "the wheel turned";
    EXPECT_LT(offRim(), 0.04f) << steer;
    // Within a twelfth of a turn the hands turn with the wheel, grips and all.
    if (Quaternion::Angle(rest, wheel->LocalRotation()) < BusDriver::kMaxHandTurn - 1.0f)
      EXPECT_LT(grips(), 0.04f) << steer;
  }
}

TEST_P(BusModelTest, DrawsInAHandfulOfCallsWithoutTouchingItsColliders) {
  std::vector<MeshRenderer*> renderers;
  bus_->GetComponentsInChildren<MeshRenderer>(renderers, true);
  // Two per wheel, and the merged parts of the body, door, lamps and cabin.
  EXPECT_LE(renderers.size(), 2 * 2 * settings_.axles.size() + 30);
  // The drawn model adds no collider: the body is still its upper box and the skirts, and
  // the only other boxes are the passengers' trigger volumes and the switched-off box round
  // the body that the warning cameras measure the bus by.
  std::vector<BoxCollider*> boxes;
  bus_->GetComponentsInChildren<BoxCollider>(boxes, true);
  for (BoxCollider* box : boxes) {
    if (box->gameObject->name == "HumanCollider") {
      EXPECT_FALSE(box->IsEnabled());
      continue;
    }
    EXPECT_TRUE(box->transform->IsChildOf(Node(box->isTrigger() ? "PassengersStuff" : "Body")))
        << box->gameObject->name;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBus, BusModelTest, ::testing::ValuesIn(ContentBuses()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace wh
