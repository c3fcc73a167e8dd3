// The mobile controls on the driving panel: schemes and the stored "Controls", the hand-over,
// the steering-only parking mode, indicators, the reset button's hold, hiding and showing.
#include <gtest/gtest.h>

#include <limits>

#include "camera/Torv_Camera.h"
#include "content/camera/CameraRig.h"
#include "content/vehicles/DrivingPanel.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "services/AnalyticsInitializer.h"
#include "state/MainMenuManager.h"
#include "state/ProgressStore.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_MobileUIDrag.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/Torv_UIController.h"
#include "vehicle/Torv_UISteeringWheelController.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

using Scheme = Torv_MobileButtons::MobileController;

// Fixture members are built before SetUp runs, so the engine already exists when a test writes to
// the store or registers a bus. Whatever the panel reads at start-up, such as the stored scheme or
// the selected mode, has to be set before Panel() is called.
class MobileButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    // The selection is static and outlives the fixture's engine. It is reset both here and in
    // TearDown, so a mode chosen in one test cannot reach the next.
    MainMenuManager::ResetSelection();
  }
  void TearDown() override { MainMenuManager::ResetSelection(); }

  // Builds the panel and runs its first frame.
  Torv_MobileButtons& Panel() {
    // Running one frame here means a test sees the scheme already applied and the controls already
    // moved, not the bare prefab layout.
    GameObject* root = engine.Instantiate(DrivingPanel::AsPrefab());
    panel = DrivingPanel::Controls(root);
    engine.RunFrame();
    return *panel;
  }
  // The bus is an empty object with just a transform, enough for the registry. A test that needs
  // physics or vehicle input adds those components itself.
  GameObject* RegisterBus() {
    GameObject* bus = GameObject::Create("Bus");
    Torv_SceneManager::Instance()->RegisterPlayer(bus->transform);
    return bus;
  }
  // Gives one flag per child of the scheme button, in child order. The lit position matches the
  // stored number: 2 gives false, false, true and 0 gives true, false, false. It reads panel, so
  // Panel() must have been called first.
  std::vector<bool> IconsShown() const {
    std::vector<bool> shown;
    GameObject* icons = panel->_controlChangeBtn.Get();
    for (size_t i = 0; i < icons->ChildObjectCount(); ++i)
      shown.push_back(icons->ChildObject(i)->ActiveSelf());
    return shown;
  }
  // Compares places on the screen, which also works between two different controls. An
  // anchoredPosition depends on the control's own anchors and parent, so the tests compare it just
  // for one control with itself.
  static Vector2 ScreenPos(const Ref<Torv_UIController>& c) {
    return c->GetComponent<RectTransform>()->ScreenPosition();
  }

  Engine engine;
  // Not owned by the fixture: the object belongs to the engine's scene. It stays null until
  // Panel() is called.
  Torv_MobileButtons* panel = nullptr;
};

TEST_F(MobileButtonsTest, StartsWithTheStoredSchemeAndCyclesThroughAllThree) {
  // The stored numbers are 0 for the wheel, 1 for the touch buttons and 2 for tilt. Starting at 2
  // makes the first change wrap round to 0.
  engine.Store().SetInt(ProgressStore::kControls, 2);
  Torv_MobileButtons& p = Panel();
  // Read from the saved home position, because by now the tilt scheme has already moved the brake
  // button over to the left button's place.
  const Vector2 brakeHome = p.orgBrakeButtonPos;
  EXPECT_EQ(brakeHome, Vector2(-370, 190)) << "its place in the panel, taken before the first move";
  EXPECT_EQ(p.SelectedMobileController, Scheme::Gyro);
  EXPECT_EQ(IconsShown(), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(p.steeringWheel->gameObject->ActiveSelf());
  EXPECT_FALSE(p.leftButton->gameObject->ActiveSelf());
  EXPECT_EQ(ScreenPos(p.brakeButton), ScreenPos(p.leftButton)) << "the brake takes the left thumb";

  // Analytics registers itself after a moment; the choice is then logged by scheme name.
  AnalyticsSdk::Get().Clear();
  // The SDK is reached through a static Get() and not through the fixture's engine, so the test
  // switches collection off and clears the events again at its end.
  AnalyticsSdk::Get().SetAnalyticsCollectionEnabled(true);
  GameObject::Create("Analytics")->AddComponent<AnalyticsInitializer>()->analyticsInitialized =
      true;
  // Runs 0.1 seconds past the delay, so that the registration is over before the first scheme
  // change is to be logged.
  engine.RunFor(AnalyticsInitializer::kRegistrationDelay + 0.1);

  p.Changecontrol();
  EXPECT_EQ(p.SelectedMobileController, Scheme::SteeringWheel) << "after tilt comes the wheel";
  // The new number is in the store as soon as Changecontrol() returns. The visible controls are
  // checked after a further frame.
  EXPECT_EQ(engine.Store().GetInt(ProgressStore::kControls), 0);
  ASSERT_FALSE(AnalyticsSdk::Get().Events().empty());
  EXPECT_EQ(AnalyticsSdk::Get().Events().back(), "User_Slctd_Cntrl_SteeringWheel");
  engine.RunFrame();
  EXPECT_TRUE(p.steeringWheel->gameObject->ActiveSelf());
  EXPECT_EQ(p.brakeButton->GetComponent<RectTransform>()->anchoredPosition, brakeHome);
  EXPECT_EQ(IconsShown(), (std::vector<bool>{true, false, false}));

  p.Changecontrol();
  engine.RunFrame();
  EXPECT_EQ(p.SelectedMobileController, Scheme::TouchScreen);
  EXPECT_TRUE(p.leftButton->gameObject->ActiveSelf());
  EXPECT_TRUE(p.rightButton->gameObject->ActiveSelf());
  EXPECT_FALSE(p.steeringWheel->gameObject->ActiveSelf());
  EXPECT_EQ(AnalyticsSdk::Get().Events().back(), "User_Slctd_Cntrl_TouchScreen");
  AnalyticsSdk::Get().SetAnalyticsCollectionEnabled(false);
  AnalyticsSdk::Get().Clear();
}

TEST_F(MobileButtonsTest, AnUnknownStoredSchemeFallsBackToTheWheel) {
  engine.Store().SetInt(ProgressStore::kControls, 7);
  // The capture has to be in place before the panel starts, since the warning comes while the
  // stored number is being read. The bad 7 is also overwritten with 0 in the store.
  LogCapture log;
  Torv_MobileButtons& p = Panel();
  EXPECT_EQ(p.SelectedMobileController, Scheme::SteeringWheel);
  EXPECT_EQ(engine.Store().GetInt(ProgressStore::kControls), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unknown control scheme 7"));
}

// Goes once round the cycle, 1 to 2 to 0 to 1. After each change the input of the scheme just left
// must be zero at once, before another frame runs.
TEST_F(MobileButtonsTest, SwitchingSchemesZeroesEverySteeringContribution) {
  RegisterBus();
  engine.Store().SetInt(ProgressStore::kControls, 1);
  Torv_MobileButtons& p = Panel();
  p.rightButton->OnPress(true);
  // At the shipped rate of 3 per second a button needs 20 frames to reach 1, so 30 leave some to
  // spare.
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(p.inputs.steerInput, 1.0f);

  p.Changecontrol();  // to tilt, with the phone tilted
  EXPECT_FLOAT_EQ(p.rightInput, 0.0f);
  // The sideways part of 0.4 times 2 gives the expected 0.8. The check comes after 60 frames and
  // allows a difference of 0.01.
  engine.GetInput().SetAcceleration({0.4f, 0.0f, -0.9f});
  engine.RunFrames(60);
  EXPECT_NEAR(p.inputs.steerInput, 0.8f, 0.01f) << "tilt times the sensitivity of 2";

  p.Changecontrol();  // to the wheel, turned by a finger first
  EXPECT_FLOAT_EQ(p.gyroInput, 0.0f);
  engine.RunFrame();
  EXPECT_FLOAT_EQ(p.inputs.steerInput, 0.0f) << "the held button and the tilt steer no more";
  // Sets the angle directly, with no pointer on the wheel. The check is a lower bound, so it does
  // not depend on the exact value after two short frames.
  p.steeringWheel->steeringWheelAngle = 135.0f;
  engine.RunFrame(0.02);
  engine.RunFrame(0.02);
  EXPECT_GT(p.inputs.steerInput, 0.3f);
  // Back to the touch buttons, where the right one was pressed at the start and not released. A
  // press still in force would add 3 / 60 = 0.05 in one frame, so the exact zero below also shows
  // that it did not survive the changes.
  p.Changecontrol();
  EXPECT_FLOAT_EQ(p.steeringWheelInput, 0.0f);
  engine.RunFrame();
  EXPECT_FLOAT_EQ(p.inputs.steerInput, 0.0f);
}

// The panel's own throttleInput rises with or without a bus, while the copy into inputs waits for
// a registered player. That is why a single frame after RegisterBus() is enough to show the full
// 1.
TEST_F(MobileButtonsTest, HandsOverOnlyWhileAPlayerBusIsRegistered) {
  Torv_MobileButtons& p = Panel();
  p.gasButton->OnPress(true);
  engine.RunFrames(30);
  EXPECT_FLOAT_EQ(p.throttleInput, 1.0f);
  EXPECT_FLOAT_EQ(p.inputs.throttleInput, 0.0f) << "no bus: the record keeps its values";
  RegisterBus();
  engine.RunFrame();
  EXPECT_FLOAT_EQ(p.inputs.throttleInput, 1.0f);
  EXPECT_FLOAT_EQ(p.inputs.gearInput, 1.0f) << "the selector starts in D";
}

TEST_F(MobileButtonsTest, SteeringOnlyParkingDrivesWhileTheWheelIsHeldAndBrakesAtOnceOnRelease) {
  // Mode, stored scheme and bus are all set before the panel starts. The mode forces the wheel
  // although 1 is stored, and the first frame already hands over a full brake because nobody holds
  // the wheel.
  MainMenuManager::SelectedMode = UiModeSelection::Modes::SteeringOnlyParking;
  engine.Store().SetInt(ProgressStore::kControls, 1);
  RegisterBus();
  Torv_MobileButtons& p = Panel();
  EXPECT_EQ(p.SelectedMobileController, Scheme::SteeringWheel);
  EXPECT_EQ(engine.Store().GetInt(ProgressStore::kControls), 1)
      << "the stored scheme is left alone";
  EXPECT_FALSE(p.gasButton->gameObject->ActiveSelf());
  EXPECT_FALSE(p.brakeButton->gameObject->ActiveSelf());
  EXPECT_FALSE(p._controlChangeBtn->ActiveSelf());
  EXPECT_FLOAT_EQ(p.inputs.brakeInput, 1.0f);

  const Vector2 wheel = p.steeringWheel->GetComponent<RectTransform>()->ScreenPosition();
  engine.GetInput().PushPointer({1, PointerEvent::Phase::Down, wheel + Vector2{0, 100}});
  engine.RunFrame();
  // Full throttle after one frame: this mode skips the gradual rise of a pedal, which would need
  // 20 frames at the shipped rate.
  EXPECT_FLOAT_EQ(p.inputs.throttleInput, 1.0f);
  EXPECT_FLOAT_EQ(p.inputs.brakeInput, 0.0f);
  // The release carries the same pointer id, 1, as the press, so it ends the hold on the wheel.
  engine.GetInput().PushPointer({1, PointerEvent::Phase::Up, wheel + Vector2{0, 100}});
  engine.RunFrame();
  EXPECT_FLOAT_EQ(p.inputs.throttleInput, 0.0f);
  EXPECT_FLOAT_EQ(p.inputs.brakeInput, 1.0f) << "full brake in the frame of the release";
}

TEST_F(MobileButtonsTest, IndicatorButtonsLightLeftThenRightAndTheLitOneSwitchesOff) {
  Torv_MobileButtons& p = Panel();
  Torv_SceneManager* registry = Torv_SceneManager::Instance();
  using Indicator = Torv_SceneManager::Indicator;
  // The button numbers are 1 for left, 2 for right and 3 for all. Pressing the other side switches
  // over directly, with no off in between; pressing the lit side again gives off and sets
  // previouslyPlayingInd back to 0.
  p.IndicatorPress(1);
  EXPECT_EQ(registry->indicator, Indicator::left);
  p.IndicatorPress(2);
  EXPECT_EQ(registry->indicator, Indicator::right);
  p.IndicatorPress(2);
  EXPECT_EQ(registry->indicator, Indicator::off);
  EXPECT_EQ(p.previouslyPlayingInd, 0);
  p.IndicatorPress(3);
  EXPECT_EQ(registry->indicator, Indicator::all);
}

TEST_F(MobileButtonsTest, CameraButtonsStepAndResetTheRigAndTheDragAreaTurnsTheOrbit) {
  GameObject* bus = RegisterBus();
  GameObject* rigObject = BuildCameraRig();
  auto* rig = rigObject->GetComponent<Torv_Camera>();
  // The target is assigned before the rig is activated, so the rig has the bus to follow from its
  // first active frame.
  rig->orgTarget = bus->transform;
  rigObject->SetActive(true);
  // The buttons reach the rig through this registry field. The end of the test clears it to show
  // that ChangeCam() copes with null.
  Torv_SceneManager::Instance()->activeCamera = rig;
  Torv_MobileButtons& p = Panel();

  // The number on the button counts from 1, so the first step shows 2, the orbit view.
  // ResetCamera() goes straight from 3 back to 1, and the rig's own count must agree with the
  // label.
  p.ChangeCam();
  EXPECT_EQ(p._activeCamCoutnTxt->text, "2");
  EXPECT_EQ(rig->mode, Torv_Camera::Mode::MouseOrbit);
  EXPECT_TRUE(p._360Label->ActiveSelf()) << "the hint shows for the orbit view only";
  p.ChangeCam();
  EXPECT_EQ(p._activeCamCoutnTxt->text, "3");
  EXPECT_FALSE(p._360Label->ActiveSelf());
  p.ResetCamera();
  EXPECT_EQ(p._activeCamCoutnTxt->text, "1");
  EXPECT_EQ(rig->mode, Torv_Camera::Mode::SmoothFollow);
  EXPECT_EQ(rig->CamCountForUI(), 1);

  // A drag across the open screen: 400 pixels at 5 degrees per thousand.
  auto* drag = p.GetComponentInChildren<Torv_MobileUIDrag>();
  const Vector2 at = drag->GetComponent<RectTransform>()->ScreenPosition() + Vector2{0, 150};
  const float before = rig->mouseOrbit.OrbitX();
  // Press and move are queued together and handled in one frame. The turn is measured from the
  // press point: 400 * 5 / 1000 = 2 degrees.
  engine.GetInput().PushPointer({4, PointerEvent::Phase::Down, at});
  engine.GetInput().PushPointer({4, PointerEvent::Phase::Move, at + Vector2{400, 0}});
  engine.RunFrame();
  EXPECT_TRUE(drag->isPressing);
  EXPECT_NEAR(rig->mouseOrbit.OrbitX() - before, 2.0f, 1e-3f);
  engine.GetInput().PushPointer({4, PointerEvent::Phase::Up, at + Vector2{400, 0}});
  engine.RunFrame();
  EXPECT_FALSE(drag->isPressing);

  // Without a rig the buttons leave the number alone.
  Torv_SceneManager::Instance()->activeCamera = nullptr;
  p.ChangeCam();
  EXPECT_EQ(p._activeCamCoutnTxt->text, "1");
}

TEST_F(MobileButtonsTest, ResetSetsTheBusUprightAndHoldsItForTwoSeconds) {
  GameObject* bus = RegisterBus();
  // Tilted on every axis and 1 above the ground plane. The reset keeps the heading of 50, drops
  // the pitch of 30 and the roll of 80, and lifts the bus by 2, from y = 1 to y = 3.
  bus->transform->SetPositionAndRotation({5, 1, 5}, Quaternion::Euler(30, 50, 80));
  auto* body = bus->AddComponent<Rigidbody>();
  // Without gravity the bus does not fall during the hold, so the test needs no ground under it.
  body->SetUseGravity(false);
  body->SetVelocity({3, 0, 0});
  auto* input = bus->AddComponent<VehicleInput>();
  Torv_MobileButtons& p = Panel();

  p.ResetPlayerVehicle();
  EXPECT_LT(Quaternion::Angle(bus->transform->Rotation(), Quaternion::Euler(0, 50, 0)), 0.01f);
  EXPECT_NEAR(bus->transform->Position().y, 3.0f, 1e-4f);
  EXPECT_EQ(body->velocity(), Vector3::Zero());
  // The hold works by taking over the vehicle's input and applying an infinite brake. The reset
  // button is hidden for as long as this lasts.
  EXPECT_TRUE(input->_getExternalInput);
  EXPECT_EQ(input->_exteranlBrakeInput, std::numeric_limits<float>::infinity());
  EXPECT_FALSE(p.ResetBtn->ActiveSelf());

  // Checks 0.1 seconds before the end of the hold and, after 0.2 more, 0.1 seconds past it. By
  // then the brake must be back at 0, so the infinite value does not linger in the input.
  engine.RunFor(Torv_MobileButtons::kResetHoldSeconds - 0.1);
  EXPECT_FALSE(p.ResetBtn->ActiveSelf());
  EXPECT_TRUE(input->_getExternalInput);
  engine.RunFor(0.2);
  EXPECT_TRUE(p.ResetBtn->ActiveSelf());
  EXPECT_FALSE(input->_getExternalInput);
  EXPECT_FLOAT_EQ(input->_exteranlBrakeInput, 0.0f);
}

TEST_F(MobileButtonsTest, DisableHidesTheDrivingControlsAndEnableShowsThemBackButNotTheGears) {
  Torv_MobileButtons& p = Panel();
  // No frame runs between these calls and the checks, so the test sees what DisableButtons() and
  // EnableButtons() set themselves.
  p.DisableButtons();
  for (GameObject* o : {p.gasButton->gameObject, p.brakeButton->gameObject,
                        p.steeringWheel->gameObject, p.gearButton->gameObject}) {
    EXPECT_FALSE(o->ActiveSelf()) << o->name;
  }
  p.EnableButtons();
  for (GameObject* o : {p.gasButton->gameObject, p.brakeButton->gameObject,
                        p.steeringWheel->gameObject, p.leftButton->gameObject}) {
    EXPECT_TRUE(o->ActiveSelf()) << o->name;
  }
  // The gear button was hidden by DisableButtons() and stays hidden, so a caller that wants it
  // back has to show it separately.
  EXPECT_FALSE(p.gearButton->gameObject->ActiveSelf());

  // The argument picks which child is shown and does not hide the button: false turns child 0 off
  // and child 1 on.
  p.ActiveBusDoorBtn(false);
  EXPECT_TRUE(p.BusDoorBtn->ActiveSelf());
  EXPECT_FALSE(p.BusDoorBtn->ChildObject(0)->ActiveSelf());
  EXPECT_TRUE(p.BusDoorBtn->ChildObject(1)->ActiveSelf());
}

}  // namespace
}  // namespace wh
