// The garage on a bay of three plain buses: next and previous with their wrap and lock, the
// bars moving from the last bus's values to the shown one's, buying with stored cash, selecting,
// and the drive into the bay.
#include <gtest/gtest.h>

#include <string>

#include "menu/MenuVehicleMove.h"
#include "menu/VehicleManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/MainMenuManager.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

// Each test gets a new Engine from the fixture. A test puts its stored values in first and calls
// MakeGarage afterwards, because the garage takes its starting bus from the store during the frame
// that MakeGarage runs.
class VehicleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    menu = GameObject::Create("Menu")->AddComponent<MainMenuManager>();
    // The defaults go in before the test body runs, so a value the test stores itself replaces
    // them.
    ProgressStore::WriteFirstStartDefaults(Store());
  }
  // The console switch belongs to Log and not to the fixture, so it has to be turned back on for
  // the tests that follow.
  void TearDown() override { Log::SetConsoleEnabled(true); }

  KeyValueStore& Store() { return engine.Store(); }

  // The points differ in z alone, which lets the drive be checked with one number: from -40
  // through 0 to 40.
  static Transform* Point(const char* name, float z) {
    GameObject* o = GameObject::Create(name);
    o->transform->SetPosition({0.0f, 0.0f, z});
    return o->transform;
  }
  template <typename T>
  static T* Make(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
  }
  // Three buses with prices 0, 1,000 and 25,000 and distinct performance values.
  VehicleManager* MakeGarage() {
    // The fields are filled in after AddComponent, so the manager can work with them only from the
    // frame run at the end of this function.
    auto* m = Make<VehicleManager>("Garage");
    m->_busMoveStartPoint = Point("Start", -40.0f);
    m->_busOnScreenPoint = Point("Screen", 0.0f);
    m->_busMoveEndPoint = Point("End", 40.0f);
    for (int i = 0; i < 3; ++i) {
      GameObject* bus = GameObject::Create("Bus" + std::to_string(i));
      auto* move = bus->AddComponent<MenuVehicleMove>();
      // The tyre is a child of its bus and is carried along with it; its local rotation therefore
      // shows spinning and not the bus's own movement.
      move->_myTyres.emplace_back(GameObject::Create("Tyre", bus->transform)->transform);
      // The clips hold no keys. The tests read just the name of the current state, and Idle as the
      // default makes a later change to StopForward visible.
      auto states = std::make_shared<AnimatorController>();
      states->AddState("Idle", std::make_shared<AnimationClip>("Idle"))
          .AddState("StopForward", std::make_shared<AnimationClip>("StopForward"))
          .AddState("StopReverse", std::make_shared<AnimationClip>("StopReverse"))
          .SetDefaultState("Idle");
      move->_animator = bus->AddComponent<Animator>();
      move->_animator->controller = states;
      m->_allVehicles.emplace_back(move);
    }
    // One row for each bus, in the order of _allVehicles: braking, steering, power, in percent.
    // Bus 0's 40 becomes a brake fill of 0.4 and its 60 the text "60%".
    m->_vehicleSpecs = {{40, 60, 20}, {80, 20, 100}, {10, 90, 50}};
    m->_vehiclePrices = {0, 1000, 25000};
    m->_brakingBar = Make<Image>("BrakeBar");
    m->_steeringBar = Make<Image>("SteerBar");
    m->_powerBar = Make<Image>("PowerBar");
    m->_brakingBar->SetFillAmount(0.0f);
    m->_steeringBar->SetFillAmount(0.0f);
    m->_powerBar->SetFillAmount(0.0f);
    m->_brakeTxt = Make<Text>("BrakeTxt");
    m->_steerTxt = Make<Text>("SteerTxt");
    m->_powerTxt = Make<Text>("PowerTxt");
    m->_priceTxt = Make<Text>("Price");
    m->_unlockedBusesTxt = Make<Text>("Owned");
    m->_buyBtn = GameObject::Create("Buy");
    m->_lockedLabel = GameObject::Create("Locked");
    m->_selectBtn = GameObject::Create("Select");
    m->_notEnoughCoinsPanel = GameObject::Create("NotEnough");
    // Hidden from the start, so finding it active after Buy means that Buy opened it.
    m->_notEnoughCoinsPanel->SetActive(false);
    // Lets the manager start with everything wired; the tests read the shown bus and the owned
    // count straight after this.
    engine.RunFrame();
    return m;
  }
  bool Active(const VehicleManager* m, int bus) const {
    return m->_allVehicles[static_cast<size_t>(bus)]->gameObject->ActiveSelf();
  }
  // The buy button's side is shown (bus not owned) or the select button's.
  static std::string Buttons(const VehicleManager* m) {
    const bool buy = m->_buyBtn->ActiveSelf() && m->_lockedLabel->ActiveSelf();
    // Exactly one side may be up. With all three objects active, or all three inactive, both sides
    // of the comparison are equal and the answer is "mixed", which matches no expectation.
    return m->_selectBtn->ActiveSelf() == buy ? "mixed" : buy ? "buy" : "select";
  }

  Engine engine;
  MainMenuManager* menu = nullptr;
};

TEST_F(VehicleManagerTest, StartsOnTheStoredBusAndCountsTheOwnedOnes) {
  Store().SetInt(ProgressStore::kSelectedVehicle, 2);
  Store().SetString(ProgressStore::BusKey(2), ProgressStore::kUnlocked);
  VehicleManager* m = MakeGarage();
  EXPECT_EQ(m->OnScreenVehicle(), 2);
  EXPECT_FALSE(Active(m, 0));
  EXPECT_FALSE(Active(m, 1));
  EXPECT_TRUE(Active(m, 2));
  EXPECT_EQ(m->_unlockedBusesTxt->text, "BUSES: 2/3") << "bus 0 is always owned";
}

TEST_F(VehicleManagerTest, NextAndPreviousWrapAndPressesWithinTheLockAreDropped) {
  VehicleManager* m = MakeGarage();
  struct Press {
    int step;
    double waitBefore;  // real seconds since the last press
    int shown;
  };
  // Starting on bus 0, the shown bus goes 2, 2, 1, 2, 0. The lock must therefore last longer than
  // 0.1 s and be over 0.45 s after the accepted press.
  const Press presses[] = {
      {-1, 0.0, 2},                // previous on bus 0 shows the last bus
      {-1, 0.1, 2},                // within the lock: dropped
      {-1, 0.35, 1},               // 0.45 s after the accepted one
      {1, 0.5, 2},   {1, 0.5, 0},  // next on the last bus shows bus 0
  };
  for (const Press& p : presses) {
    engine.RunFor(p.waitBefore);
    m->ShowNextVehicle(p.step);
    EXPECT_EQ(m->OnScreenVehicle(), p.shown) << "step " << p.step << " after " << p.waitBefore;
  }
  // The same pause let the presses above through, so the lock has run out and just the blocked
  // menu can drop this one.
  engine.RunFor(0.5);
  menu->_blockUiInteraction = true;
  m->ShowNextVehicle(1);
  EXPECT_EQ(m->OnScreenVehicle(), 0) << "a blocked menu drops the press";
}

TEST_F(VehicleManagerTest, TheArrivingBusDrivesToTheDisplayPointAndTheLeavingOneGoes) {
  VehicleManager* m = MakeGarage();
  Transform* arriving = m->_allVehicles[1]->transform;
  Transform* tyre = m->_allVehicles[1]->_myTyres[0].Get();
  m->ShowNextVehicle(1);
  EXPECT_TRUE(Active(m, 0)) << "both stand in the bay during the change";
  EXPECT_FLOAT_EQ(arriving->Position().z, -40.0f) << "forward: it comes from the start point";
  // The drive is sampled at 0.9 s, 1.0 s and 2.2 s in all: still Idle, then between -20 and 0,
  // then standing at the display point with the braking state set.
  engine.RunFor(0.9);
  EXPECT_EQ(m->_allVehicles[1]->_animator->CurrentStateName(), "Idle");
  engine.RunFor(0.1);
  // Driving in eases out: past the halfway mark after half the time.
  EXPECT_GT(arriving->Position().z, -20.0f);
  EXPECT_LT(arriving->Position().z, 0.0f);
  EXPECT_NE(tyre->LocalRotation(), Quaternion::Identity()) << "the tyres spin";
  engine.RunFor(1.2);
  EXPECT_FLOAT_EQ(arriving->Position().z, 0.0f);
  EXPECT_EQ(m->_allVehicles[1]->_animator->CurrentStateName(), "StopForward");
  EXPECT_EQ(m->_allVehicles[0]->_animator->CurrentStateName(), "Idle") << "only arrivals brake";
  EXPECT_FALSE(Active(m, 0));
  EXPECT_TRUE(Active(m, 1));
  // An inactive bus keeps its position, so where it drove off can still be read here.
  EXPECT_FLOAT_EQ(m->_allVehicles[0]->transform->Position().z, 40.0f) << "left by the end point";
}

TEST_F(VehicleManagerTest, TheBarsMoveFromTheLastBusesValuesToTheShownOnes) {
  VehicleManager* m = MakeGarage();
  m->SetVehicleSpecsBars();
  // Long enough for the bars to come to rest, which gives the next change known starting values:
  // 0.4, 0.6 and 0.2.
  engine.RunFor(0.6);
  EXPECT_NEAR(m->_brakingBar->FillAmount(), 0.4f, 1e-4f);
  EXPECT_EQ(m->_steerTxt->text, "60%");
  m->ShowNextVehicle(1);  // bus 1: 80, 20, 100
  engine.RunFor(0.25);
  const float brake = m->_brakingBar->FillAmount();
  const float steer = m->_steeringBar->FillAmount();
  // The limits lie 0.15 either side of the midpoints, 0.6 for braking (0.4 to 0.8) and 0.4 for
  // steering (0.6 to 0.2). Steering that started again from empty would climb towards 0.2 and miss
  // its lower limit of 0.25.
  EXPECT_GT(brake, 0.45f);
  EXPECT_LT(brake, 0.75f);
  EXPECT_GT(steer, 0.25f);
  EXPECT_LT(steer, 0.55f);
  engine.RunFor(0.35);
  EXPECT_NEAR(m->_brakingBar->FillAmount(), 0.8f, 1e-4f);
  EXPECT_NEAR(m->_steeringBar->FillAmount(), 0.2f, 1e-4f);
  EXPECT_NEAR(m->_powerBar->FillAmount(), 1.0f, 1e-4f);
  EXPECT_EQ(m->_brakeTxt->text, "80%");
  EXPECT_EQ(m->_powerTxt->text, "100%");
}

TEST_F(VehicleManagerTest, BuyingSpendsTheStoredCashOnlyWhenThereIsEnough) {
  struct Case {
    const char* what;
    int cash;
    bool bought;
    int cashAfter;
  };
  // The first two cases sit on either side of the price: 25,000 buys and leaves 0, while 24,999 is
  // refused and stays untouched.
  const Case cases[] = {
      {"exactly the price", 25000, true, 0},
      {"one dollar short", 24999, false, 24999},
      {"more than the price", 30000, true, 5000},
  };
  for (const Case& c : cases) {
    // The store outlives the garage made in each round, so the first case's purchase has to be
    // undone before the next one.
    Store().SetString(ProgressStore::BusKey(2), "");
    Store().SetInt(ProgressStore::kTotalCash, c.cash);
    VehicleManager* m = MakeGarage();
    m->ShowNextVehicle(-1);  // bus 2, 25,000
    EXPECT_EQ(m->_priceTxt->text, "BUY 25,000 $") << c.what;
    EXPECT_EQ(Buttons(m), "buy") << c.what;
    m->Buy();
    EXPECT_EQ(Store().GetInt(ProgressStore::kTotalCash), c.cashAfter) << c.what;
    EXPECT_EQ(ProgressStore::OwnsBus(Store(), 2), c.bought) << c.what;
    EXPECT_EQ(m->_notEnoughCoinsPanel->ActiveSelf(), !c.bought) << c.what;
    EXPECT_EQ(Buttons(m), c.bought ? "select" : "buy") << c.what;
    EXPECT_EQ(m->_unlockedBusesTxt->text, c.bought ? "BUSES: 2/3" : "BUSES: 1/3") << c.what;
    EXPECT_EQ(Store().GetInt(ProgressStore::kSelectedVehicle), 0)
        << c.what << ": buying does not select";
  }
}

TEST_F(VehicleManagerTest, AnOwnedBusOffersSelectAndSelectingStoresIt) {
  Store().SetString(ProgressStore::BusKey(1), ProgressStore::kUnlocked);
  // More than bus 1's price of 1,000, so a charge made by selecting would show up as 4,000.
  Store().SetInt(ProgressStore::kTotalCash, 5000);
  VehicleManager* m = MakeGarage();
  m->ShowNextVehicle(1);
  EXPECT_EQ(Buttons(m), "select");
  m->SetSelectedVehicle();
  EXPECT_EQ(Store().GetInt(ProgressStore::kSelectedVehicle), 1);
  EXPECT_EQ(Store().GetInt(ProgressStore::kTotalCash), 5000);
}

TEST_F(VehicleManagerTest, LeavingWithoutSelectingBringsTheSelectedBusBack) {
  Store().SetInt(ProgressStore::kSelectedVehicle, 1);
  Store().SetString(ProgressStore::BusKey(1), ProgressStore::kUnlocked);
  VehicleManager* m = MakeGarage();
  m->ShowNextVehicle(1);  // bus 2, not owned
  EXPECT_EQ(Buttons(m), "buy");
  // Longer than the drive into the bay, so bus 2 is standing on display and the press lock is over
  // when the garage closes.
  engine.RunFor(2.5);
  m->ActiveSelectedVehicleOnGarageClose();
  EXPECT_EQ(m->OnScreenVehicle(), 1);
  EXPECT_EQ(Buttons(m), "select");
  engine.RunFor(2.5);
  EXPECT_TRUE(Active(m, 1));
  EXPECT_FALSE(Active(m, 2));
  // Bus 1 had left when bus 2 came in, so resting at 0 shows that it was brought back to the
  // display point and not merely made active.
  EXPECT_FLOAT_EQ(m->_allVehicles[1]->transform->Position().z, 0.0f);
}

}  // namespace
}  // namespace wh
