// The garage camera's orbit: a drag turns it by the drag's delta, the vertical angle keeps to
// its limits, a fast bus brings the orbit back, and the close-up switches targets.
#include <gtest/gtest.h>

#include "menu/GarageCamUiDrag.h"
#include "menu/GarageCamera.h"
#include "menu/MenuVehicleIndicator.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerEventData.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

// Counts the calls the camera makes into the menu.
class ViewMenu : public MainMenuManager {
 public:
  int viewsOn = 0, autoExits = 0;
  bool garageOpen = true;
  // Adds 1 for true and 0 for false, so leaving the close-up does not change the count.
  void VehicleView(bool on) override { viewsOn += on; }
  void AutoComeOutVehicleView() override { ++autoExits; }
  // Answers from a plain field, so a test can close the garage without building its panel.
  bool CheckIfGaragePanelIsOpened() const override { return garageOpen; }
};

// Builds a rig with a pivot and a camera below it, and two targets: the bay for the normal view
// and the bus for the close-up. The camera child is in place before GarageCamera is added, and one
// frame is run so that the component has found it and is ready before a test starts.
class GarageCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menu = GameObject::Create("Menu")->AddComponent<ViewMenu>();
    bay = GameObject::Create("Bay")->transform;
    bus = GameObject::Create("Bus")->transform;
    GameObject* rig = GameObject::Create("Rig");
    GameObject* pivot = GameObject::Create("Pivot", rig->transform);
    GameObject::Create("Camera", pivot->transform)->AddComponent<Camera>();
    cam = rig->AddComponent<GarageCamera>();
    cam->pivot = pivot->transform;
    cam->staticTarget = bay;
    cam->dynamicTarget = bus;
    engine.RunFrame();
  }
  static PointerEventData Delta(float x, float y) {
    PointerEventData d;
    d.delta = {x, y};
    return d;
  }

  Engine engine;
  ViewMenu* menu = nullptr;
  Transform* bay = nullptr;
  Transform* bus = nullptr;
  GarageCamera* cam = nullptr;
};

TEST_F(GarageCameraTest, ADragOrbitsWithinTheVerticalLimits) {
  ASSERT_NE(cam->thisCam.Get(), nullptr) << "found among its children";
  // Set to a value other than 0, so that the drag can be seen to restart the timer.
  cam->orbitResetTimer = 1.0f;
  cam->OnDrag(Delta(10.0f, 20.0f));
  // The drag's delta times the axis speed times 0.02: 10 * 7.5 * 0.02 = 1.5.
  EXPECT_FLOAT_EQ(cam->orbitX, 10.0f * 7.5f * 0.02f);
  // The vertical axis is reversed: a delta of +20 gives -20 * 5 * 0.02 = -2.
  EXPECT_FLOAT_EQ(cam->orbitY, -20.0f * 5.0f * 0.02f);
  EXPECT_FLOAT_EQ(cam->orbitResetTimer, 0.0f);
  cam->ChangeTarget(true);
  // By the same formula -1000 asks for +100 degrees, beyond the limit of 80, and the 5000 further
  // down asks for -500, beyond -20. A frame is run before each check, so what is compared is the
  // angle after the camera's own update.
  cam->OnDrag(Delta(0.0f, -1000.0f));  // far past the top limit
  engine.RunFrame();
  EXPECT_FLOAT_EQ(cam->orbitY, 80.0f);
  cam->OnDrag(Delta(0.0f, 5000.0f));
  engine.RunFrame();
  EXPECT_FLOAT_EQ(cam->orbitY, -20.0f);
}

TEST_F(GarageCameraTest, TheCloseUpFollowsTheBusAndGoingBackResetsTheOrbit) {
  // Written after the camera was created, so the 4 expected below cannot be the field's current
  // value: entering the close-up brings back the speed noted at creation.
  cam->smoothOrbitSpeed = 9.0f;
  cam->ChangeTarget(true);
  EXPECT_EQ(cam->playerCar.Get(), bus);
  EXPECT_EQ(menu->viewsOn, 1);
  EXPECT_FLOAT_EQ(cam->smoothOrbitSpeed, 4.0f) << "the speed taken at creation";
  // Asks for 40 * 7.5 * 0.02 = 6 degrees. oldOrbitX moves towards that over the following frames,
  // so time must pass before it can be checked.
  cam->OnDrag(Delta(40.0f, 0.0f));
  engine.RunFor(1.0);
  EXPECT_GT(cam->oldOrbitX, 0.0f) << "the smoothed angle follows the drag";
  cam->ChangeTarget(false);
  EXPECT_EQ(cam->playerCar.Get(), bay);
  EXPECT_FLOAT_EQ(cam->smoothOrbitSpeed, 20.0f);
  // Both the wanted and the smoothed angle have to return to 0; if only one did, the view would
  // drift on after the change of target.
  EXPECT_FLOAT_EQ(cam->orbitX, 0.0f);
  EXPECT_FLOAT_EQ(cam->oldOrbitX, 0.0f);
  EXPECT_FLOAT_EQ(cam->targetFieldOfView, cam->TPSMaximumFOV);
  cam->useOrbitInTPSCameraMode = false;
  cam->ChangeTarget(true);
  EXPECT_EQ(cam->playerCar.Get(), bay) << "without orbiting there is no close-up";
}

TEST_F(GarageCameraTest, AFastBusBringsATurnedOrbitBackAfterTwoSeconds) {
  cam->ChangeTarget(true);
  cam->orbitX = 30.0f;
  cam->playerSpeed = 12.0f;
  // 1.5 seconds are too short for the reset and the orbit holds; 0.7 more make 2.2, just past the
  // two seconds.
  engine.RunFor(1.5);
  EXPECT_FLOAT_EQ(cam->orbitX, 30.0f);
  engine.RunFor(0.7);
  EXPECT_FLOAT_EQ(cam->orbitX, 0.0f);
}

// Only a release starts the five-second wait, and a new touch cancels it. With the first release
// at 0, the second touch comes at 3 and is held until 6, and the second release then starts a full
// wait of its own.
TEST_F(GarageCameraTest, TheTouchAreaLeavesTheCloseUpFiveSecondsAfterTheLastRelease) {
  auto* drag = GameObject::Create("Touch")->AddComponent<GarageCamUiDrag>();
  drag->_garageCam = cam;
  engine.RunFrame();
  drag->OnPointerDown({});
  EXPECT_TRUE(drag->IsPressed());
  EXPECT_EQ(cam->playerCar.Get(), bus);
  drag->OnPointerUp({});
  engine.RunFor(3.0);
  drag->OnPointerDown({});  // a new touch, held: the pending exit is cancelled
  engine.RunFor(3.0);
  // Six seconds after the first release: an exit that had not been cancelled would have come at 5.
  EXPECT_EQ(menu->autoExits, 0);
  drag->OnPointerUp({});
  engine.RunFor(4.0);
  EXPECT_EQ(menu->autoExits, 0);
  // 4 + 1.2 = 5.2 seconds after the second release, so the one exit due has happened, and only
  // once.
  engine.RunFor(1.2);
  EXPECT_EQ(menu->autoExits, 1);
  EXPECT_FALSE(drag->IsPressed());
  menu->garageOpen = false;
  drag->OnPointerDown({});
  EXPECT_FALSE(drag->IsPressed()) << "only the garage's bay answers";
}

TEST(MenuVehicleIndicatorTest, TheLightsBlinkWhileTheBusIsShown) {
  Engine engine;
  GameObject* bus = GameObject::Create("Bus");
  GameObject* lights = GameObject::Create("Lights", bus->transform);
  auto* blink = bus->AddComponent<MenuVehicleIndicator>();
  blink->_indicatorsParent = lights;
  blink->_blinkDelay = 0.5f;
  // The lights start switched on and change every 0.5 seconds: off by 0.55, on again by 1.05. The
  // extra 0.05 keeps each check clear of the moment of change.
  engine.RunFor(0.55);
  EXPECT_FALSE(lights->ActiveSelf());
  engine.RunFor(0.5);
  EXPECT_TRUE(lights->ActiveSelf());
  bus->SetActive(false);
  engine.RunFor(2.0);
  EXPECT_TRUE(lights->ActiveSelf()) << "stopped while the bus is away";
}

}  // namespace
}  // namespace wh
