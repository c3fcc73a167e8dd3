// The parking spot: which poses count as parked, the markings and the once-per-entry cues, and
// the logo that fills only while the bus stands aligned in P before the level completes.
#include <gtest/gtest.h>

#include "camera/Torv_Camera.h"
#include "content/camera/CameraRig.h"
#include "content/ui/UiFactory.h"
#include "content/vehicles/DrivingPanel.h"
#include "parking/ParkingModeGPManager.h"
#include "parking/ParkingSpot.h"
#include "parking/ParkingTestLinks.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/Torv_UIController.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

TEST(ParkingSpotRuleTest, CloseAndParallelEitherWayCountsAndTheBoundsDoNot) {
  struct Case {
    float distance, dot;
    bool aligned;
  };
  const Case cases[] = {
      {0.0f, 1.0f, true},                           // nose in, dead centre
      {0.0f, -1.0f, true},                          // tail in
      {2.49f, 0.99f, true},                         // just inside the distance
      {2.5f, 1.0f, false},                          // exactly 2.5 m is outside
      {0.0f, 0.96f, false},                         // exactly 0.96 is not parallel enough
      {0.0f, -0.96f, false},                        // nor tail first
      {0.0f, 0.9601f, true},                        // about 16.2 degrees off
      {0.0f, -0.9601f, true}, {0.0f, 0.0f, false},  // across the bay
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParkingSpot::IsAligned(c.distance, c.dot), c.aligned) << c.distance << " " << c.dot;
  }
}

class ParkingSpotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    MainMenuManager::ResetSelection();
    Engine::WakeDeferral building(engine);
    GameObject* canvas = ui::MakeCanvas("Canvas");
    logo = ui::MakeImage("ParkingLogo", canvas, {}, Color::White());
    logo->gameObject->SetActive(false);
    manager = GameObject::Create("Manager")->AddComponent<ParkingModeGPManager>();
    manager->_parkingImg = logo;
    controls = DrivingPanel::Controls(engine.Instantiate(DrivingPanel::AsPrefab()));
    GameObject* spotObject = GameObject::Create("Spot");
    spot = spotObject->AddComponent<ParkingSpot>();
    spot->_parkingSign = GameObject::Create("Sign", spotObject->transform);
    spot->_greenPakringVisuals = GameObject::Create("Green", spotObject->transform);
    spot->_redParkingVisuals = GameObject::Create("Red", spotObject->transform);
    bus = GameObject::Create("Bus");
    input = bus->AddComponent<VehicleInput>();
    GameObject* body = GameObject::Create("Body", bus->transform);
    body->layer = engine.GetLayers().NameToLayer("PlayerVehicle");
    busCollider = body->AddComponent<BoxCollider>();
    links.bus = bus;
  }
  void TearDown() override { MainMenuManager::ResetSelection(); }

  void Place(float x, float z, float yaw) {
    bus->transform->SetPositionAndRotation({x, 0, z}, Quaternion::Euler(0, yaw, 0));
  }
  void Gear(float value) { controls->gearButton->ChangeGear(value); }
  bool Shown(const Ref<GameObject>& o) const { return o->ActiveSelf(); }
  bool Prompt() const { return controls->_setParkingGearUI->ActiveSelf(); }

  Engine engine;
  RecordingParkingLinks links;
  Image* logo = nullptr;
  ParkingModeGPManager* manager = nullptr;
  Torv_MobileButtons* controls = nullptr;
  ParkingSpot* spot = nullptr;
  GameObject* bus = nullptr;
  VehicleInput* input = nullptr;
  BoxCollider* busCollider = nullptr;
};

TEST_F(ParkingSpotTest, MarkingsFollowThePoseWhileInsideAndFreezeWhenTheBusLeaves) {
  struct Case {
    float x, z, yaw;
    bool green;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, true},                                 // nose in
      {0.5f, -1.0f, 180.0f, true},                              // tail in
      {0.0f, 0.0f, 15.0f, true},   {0.0f, 0.0f, 17.0f, false},  // turned too far
      {0.0f, 3.0f, 0.0f, false},                                // too far along the bay
      {0.0f, 0.0f, 90.0f, false},
  };
  spot->OnTriggerEnter(busCollider);
  EXPECT_FALSE(Shown(spot->_parkingSign));
  EXPECT_EQ(spot->_interactingVehicle.Get(), bus->transform);
  for (const Case& c : cases) {
    Place(c.x, c.z, c.yaw);
    engine.RunFrame();
    EXPECT_EQ(Shown(spot->_greenPakringVisuals), c.green) << c.x << " " << c.z << " " << c.yaw;
    EXPECT_EQ(Shown(spot->_redParkingVisuals), !c.green) << c.x << " " << c.z << " " << c.yaw;
  }
  // The last case left it red; gone from the volume, the markings keep what they showed.
  spot->OnTriggerExit(busCollider);
  EXPECT_TRUE(Shown(spot->_parkingSign));
  Place(0, 0, 0);
  engine.RunFrame();
  EXPECT_TRUE(Shown(spot->_redParkingVisuals));
  EXPECT_FALSE(Shown(spot->_greenPakringVisuals));
}

TEST_F(ParkingSpotTest, TheBusHasLeftOnlyWhenItsLastColliderHas) {
  BoxCollider* second = GameObject::Create("Skirt", bus->transform)->AddComponent<BoxCollider>();
  second->gameObject->layer = busCollider->gameObject->layer;
  GameObject* cone = GameObject::Create("Cone");
  auto* coneCollider = cone->AddComponent<BoxCollider>();
  spot->OnTriggerEnter(coneCollider);  // not the bus: nothing happens
  EXPECT_FALSE(spot->_startCheckingVehicleAngle);
  spot->OnTriggerEnter(busCollider);
  spot->OnTriggerEnter(second);
  spot->OnTriggerExit(busCollider);
  EXPECT_TRUE(spot->_startCheckingVehicleAngle);
  EXPECT_FALSE(Shown(spot->_parkingSign));
  spot->OnTriggerExit(second);
  EXPECT_FALSE(spot->_startCheckingVehicleAngle);
  EXPECT_TRUE(Shown(spot->_parkingSign));
}

TEST_F(ParkingSpotTest, TheReadyCueAndGearPromptComeOncePerEntryIntoAlignment) {
  Place(0, 0, 0);
  spot->OnTriggerEnter(busCollider);
  engine.RunFrames(30);
  EXPECT_EQ(links.readySounds, 1);
  EXPECT_TRUE(Prompt());
  Place(0, 0, 40);  // out of alignment: the prompt goes
  engine.RunFrames(5);
  EXPECT_FALSE(Prompt());
  EXPECT_EQ(links.readySounds, 1);
  Place(0, 0, 180);  // back in, tail first
  engine.RunFrames(30);
  EXPECT_EQ(links.readySounds, 2);
  EXPECT_TRUE(Prompt());
}

TEST_F(ParkingSpotTest, TheLogoFillsOnlyAlignedInParkAndStartsAgainAfterAShiftOut) {
  Place(0, 0, 0);
  spot->OnTriggerEnter(busCollider);
  engine.RunFor(1.0);  // aligned in D: no fill
  EXPECT_FALSE(spot->IsFilling());
  EXPECT_FALSE(logo->gameObject->ActiveSelf());

  Gear(0);
  engine.RunFor(1.9);
  ASSERT_TRUE(spot->IsFilling());
  EXPECT_TRUE(logo->gameObject->ActiveSelf());
  EXPECT_FALSE(Prompt());
  EXPECT_NEAR(logo->FillAmount(), 0.95f, 0.02f);

  Gear(1);  // shifted out 1.9 s in
  engine.RunFrame();
  EXPECT_FALSE(spot->IsFilling());
  EXPECT_FALSE(logo->gameObject->ActiveSelf());
  EXPECT_TRUE(Prompt());

  Gear(0);  // a new fill from the start
  engine.RunFrame();
  EXPECT_LT(logo->FillAmount(), 0.05f);
  engine.RunFor(1.0);
  Place(0, 2.6f, 0);  // the bus rolls out of the centre mid-fill
  engine.RunFrame();
  EXPECT_FALSE(spot->IsFilling());
  EXPECT_FALSE(logo->gameObject->ActiveSelf());
  EXPECT_EQ(links.completions, 0);

  Place(0, 0, 0);
  engine.RunFor(1.95);
  EXPECT_EQ(links.completions, 0);
  engine.RunFor(0.1);
  // No camera rig: the level completes as the fill ends, with the bus held and the HUD hidden.
  EXPECT_EQ(links.completions, 1);
  EXPECT_FALSE(logo->gameObject->ActiveSelf());
  EXPECT_EQ(links.hudShown, std::vector<bool>{false});
  EXPECT_EQ(links.breakStops, 1);
  EXPECT_EQ(input->_exteranlBrakeInput, 1.0f);
  engine.RunFor(3.0);  // a finished fill does not start again
  EXPECT_EQ(links.completions, 1);
  EXPECT_FALSE(logo->gameObject->ActiveSelf());
}

TEST_F(ParkingSpotTest, WithACameraRigTheLevelEndsASecondAfterTurningTheOrbitRound) {
  GameObject* rig = BuildCameraRig();
  Torv_SceneManager::Instance()->activeCamera = rig->GetComponent<Torv_Camera>();
  Torv_SceneManager::Instance()->RegisterPlayer(bus->transform);
  rig->SetActive(true);
  Place(0, 0, 10);
  spot->OnTriggerEnter(busCollider);
  Gear(0);
  engine.RunFor(2.1);
  Torv_Camera* camera = rig->GetComponent<Torv_Camera>();
  EXPECT_EQ(camera->mode, Torv_Camera::Mode::MouseOrbit);
  EXPECT_NEAR(camera->mouseOrbit.OrbitY(), 25.0f, 1e-4f);
  EXPECT_NEAR(camera->mouseOrbit.OrbitX(), 170.0f, 1e-3f);
  EXPECT_EQ(links.completions, 0);
  engine.RunFor(1.0);
  EXPECT_EQ(links.completions, 1);
}

TEST_F(ParkingSpotTest, WithoutALogoTheSpotNeverCompletesTheLevel) {
  manager->_parkingImg = nullptr;
  Place(0, 0, 0);
  spot->OnTriggerEnter(busCollider);
  Gear(0);
  engine.RunFor(4.0);
  EXPECT_EQ(links.completions, 0);
}

}  // namespace
}  // namespace wh
