// The driving display: fuel used by the throttle, the low-fuel warning and the empty tank, the
// skill bar's stars, the stop and passenger counters, the star bar per mode and the turn arrows.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/MainMenuManager.h"
#include "transport/PickDropScenesUIManager.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_InputManager.h"
#include "vehicle/VehicleInput.h"
#include "vehicle/VehicleTestBus.h"

namespace wh {
namespace {

using Modes = UiModeSelection::Modes;
using Indicator = Torv_SceneManager::Indicator;

// The display's objects built in code, with a full skill bar and tank and all three stars.
class PickDropScenesUIManagerTest : public ::testing::Test {
 protected:
  // The selected mode and the inputs are static and outlive a test, so they are reset here as well
  // as in TearDown. A test then neither inherits values nor leaves them behind.
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    MainMenuManager::ResetSelection();
    Torv_InputManager::inputs = {};
  }
  void TearDown() override {
    MainMenuManager::ResetSelection();
    Torv_InputManager::inputs = {};
    Log::SetConsoleEnabled(true);
  }

  // The mode is chosen before the display exists, so the display starts with it. The guard covers
  // the whole method, and every label, image and callback is in place before it is released.
  // Calling this again makes a new display and points the members at it.
  void Build(Modes mode = Modes::CityPickDrop) {
    MainMenuManager::SelectedMode = mode;
    Engine::WakeDeferral building(engine);
    GameObject* root = GameObject::Create("Display");
    display = root->AddComponent<PickDropScenesUIManager>();
    display->_speedText = TextIn(root, "Speed");
    display->_terminalsTxt = TextIn(root, "Stops");
    display->_passengersInBusTxt = TextIn(root, "Passengers");
    // The bar and the stars share this parent, so a single object tells whether the whole skill
    // display is hidden.
    skill = GameObject::Create("Skill", root->transform);
    display->starBar = ImageIn(skill, "SkillBar");
    for (int i = 0; i < 3; ++i) display->_stars[i] = GameObject::Create("Star", skill->transform);
    display->_fuelBar = ImageIn(root, "FuelBar");
    // The warning and the refill offer begin hidden, so finding either one active means that the
    // display itself switched it on.
    display->_fuelWarningLabel = Hidden(GameObject::Create("Warning", root->transform));
    display->_refillFuelAdBtn = Hidden(GameObject::Create("Refill", root->transform));
    display->_leftIndicatorArrow = ImageIn(root, "Left");
    display->_rightIndicatorArrow = ImageIn(root, "Right");
    display->levelFailedOutOfFuel = [this] { ++failures; };
    display->restartCommercialBreak = [this] { ++breakRestarts; };
  }
  static Text* TextIn(GameObject* parent, const char* name) {
    return GameObject::Create(name, parent->transform)->AddComponent<Text>();
  }
  static Image* ImageIn(GameObject* parent, const char* name) {
    return GameObject::Create(name, parent->transform)->AddComponent<Image>();
  }
  // Returns the object it was given, which lets the caller create, hide and store it in one
  // expression.
  static GameObject* Hidden(GameObject* o) {
    o->SetActive(false);
    return o;
  }
  float Fuel() const { return display->GetFuelBarValue(); }
  bool WarningShown() const { return display->_fuelWarningLabel->ActiveSelf(); }
  bool RefillShown() const { return display->_refillFuelAdBtn->ActiveSelf(); }

  Engine engine;
  PickDropScenesUIManager* display = nullptr;
  GameObject* skill = nullptr;
  int failures = 0;
  int breakRestarts = 0;
};

// A bus whose controller has no wheels, so the input's writes are all that happens each step.
TEST_F(PickDropScenesUIManagerTest, EachThrottledStepUsesTheSetFuelWhateverThePedal) {
  Build();
  GameObject* bus = GameObject::Create("Bus");
  // Without gravity the wheelless bus does not fall while the steps run.
  bus->AddComponent<Rigidbody>()->SetUseGravity(false);
  bus->AddComponent<Torv_CarControllerV3>();
  auto* input = bus->AddComponent<VehicleInput>();
  struct Case {
    const char* what;
    float throttle, gear;
    bool external;
    // A share of the full tank, not litres: fifty steps at 0.0001 bring the bar from 1 to 0.995.
    float usedPerStep;
  };
  const Case cases[] = {
      {"full throttle in drive", 1.0f, 1.0f, false, 0.0001f},
      {"a touch of throttle uses as much", 0.2f, 1.0f, false, 0.0001f},
      {"reversing uses fuel too", 1.0f, -1.0f, false, 0.0001f},
      {"park takes no throttle", 1.0f, 0.0f, false, 0.0f},
      {"no throttle", 0.0f, 1.0f, false, 0.0f},
      {"an automatic driver uses none", 1.0f, 1.0f, true, 0.0f},
  };
  for (const Case& c : cases) {
    // The tank is filled again for each case, so the fuel used by one does not carry over into the
    // next.
    display->_fuelBar->SetFillAmount(1.0f);
    Torv_InputManager::inputs.SetInput(c.throttle, 0.0f, 0.0f, c.gear);
    // The flag is passed in every case, false as well as true, so none depends on what the case
    // before it left set.
    input->ApplyExternalInput(0.0f, c.throttle, c.external);
    for (int i = 0; i < 50; ++i) engine.RunFrame(0.02);
    // The tolerance is a tenth of what one step uses, so a single step too many or too few fails
    // the check.
    EXPECT_NEAR(Fuel(), 1.0f - 50 * c.usedPerStep, 1e-5f) << c.what;
  }
}

TEST_F(PickDropScenesUIManagerTest, TheLowFuelWarningShowsOncePerRefillAndItsLabelGoesAfterAWhile) {
  Build();
  // The argument is a change and not a level: 1 - 0.69 leaves 0.31, and the next call takes it to
  // 0.30, where the warning starts.
  display->UpdateFuelBar(-0.69f);
  EXPECT_FALSE(RefillShown()) << "0.31 is above the warning";
  display->UpdateFuelBar(-0.01f);
  EXPECT_TRUE(RefillShown()) << "0.3 is at the warning";
  EXPECT_TRUE(WarningShown());
  // 3.3 s and then 0.4 s more put the two checks at 3.3 s and 3.7 s, on either side of the label's
  // 3.5 s.
  engine.RunFor(3.3);
  EXPECT_TRUE(WarningShown());
  engine.RunFor(0.4);
  EXPECT_FALSE(WarningShown()) << "the label goes after 3.5 s";
  EXPECT_TRUE(RefillShown()) << "the offer stays";
  // The fuel goes down to 0.2, still in the warning range, yet the label must stay hidden because
  // this tank has already warned.
  display->UpdateFuelBar(-0.1f);
  EXPECT_FALSE(WarningShown()) << "once per refill";

  // A refill does more than fill the bar: it withdraws the offer, restarts the commercial break
  // and lets the warning fire again, which the drop to 0.25 below shows.
  display->RefillFuel();
  EXPECT_FLOAT_EQ(Fuel(), 1.0f);
  EXPECT_FALSE(RefillShown());
  EXPECT_EQ(breakRestarts, 1);
  display->UpdateFuelBar(-0.75f);
  EXPECT_TRUE(WarningShown()) << "a refilled tank warns again";
  EXPECT_EQ(failures, 0);
}

TEST_F(PickDropScenesUIManagerTest, AnEmptyTankFailsTheLevelAtEveryChangeUntilPlayStops) {
  Build();
  // Leaves 0.2 and brings up the offer, so its absence later shows that the empty tank took it
  // away.
  display->UpdateFuelBar(-0.8f);
  ASSERT_TRUE(RefillShown());
  // 0.2 - 0.5 would be -0.3, but the bar stops at 0.
  display->UpdateFuelBar(-0.5f);
  EXPECT_EQ(failures, 1);
  EXPECT_FLOAT_EQ(Fuel(), 0.0f);
  EXPECT_FALSE(RefillShown());
  EXPECT_FALSE(WarningShown());
  // A change on a tank that is already empty reports again, so whoever receives the callback must
  // cope with being called more than once.
  display->UpdateFuelBar(-0.0001f);
  EXPECT_EQ(failures, 2) << "the level manager is the one that ends a level once";
}

TEST_F(PickDropScenesUIManagerTest, KnocksWearTheSkillBarAndTheStarsFollowItsThresholds) {
  Build();
  struct Case {
    const char* what;
    float fill, knock;
    int stars;
  };
  const Case cases[] = {
      {"a full bar", 1.0f, 0.0f, 3},
      {"exactly 0.95 takes the third star", 0.95f, 0.0f, 2},
      {"one knock from just above 0.95 to below", 0.953f, 0.005f, 2},
      {"a knock that stays above 0.95", 0.96f, 0.005f, 3},
      {"exactly 0.45 keeps the second", 0.45f, 0.0f, 2},
      {"just below 0.45", 0.45f, 0.001f, 1},
      {"the first star is never taken", 0.1f, 5.0f, 1},
  };
  for (const Case& c : cases) {
    // Stars are lit again by hand, because a call that takes one away does not bring it back when
    // the bar is refilled.
    for (auto& star : display->_stars) star->SetActive(true);
    display->starBar->SetFillAmount(c.fill);
    // The limits differ at the edge: a fill of exactly 0.95 loses the third star, while exactly
    // 0.45 keeps the second. A knock of 0 still checks them. From 0.953, a knock of 0.005 gives
    // 0.948 and costs the third star.
    display->ReduceStarBar(c.knock);
    EXPECT_EQ(display->GetActiveStarsCount(), c.stars) << c.what;
    // The fill ends at 0 when the knock is larger than what is left, as with 0.1 and a knock of 5.
    EXPECT_NEAR(display->GetStarBarValue(), std::max(0.0f, c.fill - c.knock), 1e-6f) << c.what;
  }
  // Stars taken stay taken when the fill cannot rise.
  display->starBar->SetFillAmount(1.0f);
  for (auto& star : display->_stars) star->SetActive(true);
  // Eleven knocks of 0.005 take 0.055 and leave 0.945, just past the third star's limit. The wider
  // tolerance below allows for rounding over eleven subtractions.
  for (int i = 0; i < 11; ++i) display->ReduceStarBar(0.005f);
  EXPECT_NEAR(display->GetStarBarValue(), 0.945f, 1e-5f);
  EXPECT_EQ(display->GetActiveStarsCount(), 2);
}

TEST_F(PickDropScenesUIManagerTest, StopAndPassengerTextsFollowTheCallsInWholeNumbers) {
  Build();
  engine.RunFrame(0.02);
  // The total grows by the argument, so twelve calls with 1 make 12. Adding 1988 later gives
  // 2,000, which also checks the thousands comma.
  for (int i = 0; i < 12; ++i) display->UpdateTotalTerminals(1);
  EXPECT_EQ(display->_terminalsTxt->text, "0/12");
  display->UpdateTerminalsVisited(1);
  EXPECT_EQ(display->_terminalsTxt->text, "1/12");
  display->UpdateTotalTerminals(1988);
  EXPECT_EQ(display->_terminalsTxt->text, "1/2,000");
  display->UpdateTotalPassengersInBusText(7);
  EXPECT_EQ(display->_passengersInBusTxt->text, "7");
  // This counter is set and not added to: after 7 the text reads 1,234 and not 1,241.
  display->UpdateTotalPassengersInBusText(1234);
  EXPECT_EQ(display->_passengersInBusTxt->text, "1,234");
}

TEST_F(PickDropScenesUIManagerTest, OnlyCityFreeDriveHidesTheStarBarAndZeroesTheCounters) {
  const struct {
    Modes mode;
    bool starBar;
  } cases[] = {{Modes::CityFreeDrive, false},
               {Modes::OffroadFreeDrive, true},
               {Modes::CityPickDrop, true},
               {Modes::SteeringOnlyParking, true}};
  for (const auto& c : cases) {
    Build(c.mode);
    engine.RunFrame(0.02);
    EXPECT_EQ(skill->ActiveSelf(), c.starBar) << UiModeSelection::Name(c.mode);
    // An empty text means that the display wrote nothing there at the start, while city free drive
    // writes a 0.
    EXPECT_EQ(display->_terminalsTxt->text, c.starBar ? "" : "0");
    // Destroying the root takes the whole display with it, and the frame after lets that finish
    // before the next mode builds its own.
    engine.Destroy(display->gameObject);
    engine.RunFrame(0.02);
  }
}

// The bus is found from the registry's player vehicle, and shown from the next frame; a bus
// backing up at 3.2 reads as driving at 16 km/h.
TEST_F(PickDropScenesUIManagerTest, TheSpeedIsFiveTimesTheBusSpeedAndNeverNegative) {
  Build();
  vehicle_test::TestBus bus;
  bus.body->SetUseGravity(false);
  Torv_SceneManager::Instance()->activePlayerVehicle = bus.root->transform;
  engine.RunFrame(0.02);
  for (float velocity : {-3.2f, 3.2f}) {
    bus.body->SetVelocity({0.0f, 0.0f, velocity});
    engine.RunFrame(0.02);
    // The controller keeps the sign, so -3.2 really reaches the display as a negative speed. The
    // text must read 3.2 × 5 = 16 both ways.
    ASSERT_NEAR(bus.controller->speed(), velocity, 0.05f);
    EXPECT_EQ(display->_speedText->text, "16 KM/H") << velocity;
  }
}

TEST_F(PickDropScenesUIManagerTest, TheLitIndicatorsArrowBlinksAndTheHazardBlinksTheRightOne) {
  Build();
  const Color blink = display->_arrowBlinkColor;
  Image* left = display->_leftIndicatorArrow.Get();
  Image* right = display->_rightIndicatorArrow.Get();
  display->BlinkArrow(Indicator::left);
  EXPECT_EQ(left->color, blink);
  // The colour changes every half second: blink at first, white at 0.52 s, blink again at 1.02 s.
  engine.RunFor(0.52);
  EXPECT_EQ(left->color, Color::White());
  engine.RunFor(0.5);
  EXPECT_EQ(left->color, blink);

  display->BlinkArrow(Indicator::all);
  EXPECT_EQ(left->color, Color::White()) << "the hazard blinks only the right arrow";
  EXPECT_EQ(right->color, blink);
  display->BlinkArrow(Indicator::off);
  // 1.3 s falls in the third half second, when a blink still running would show its colour again.
  // White here means that it has really stopped.
  engine.RunFor(1.3);
  EXPECT_EQ(left->color, Color::White());
  EXPECT_EQ(right->color, Color::White());

  // The bus's indicator, as the registry holds it, drives the arrows within a frame.
  Torv_SceneManager* registry = Torv_SceneManager::Instance();
  registry->GetIndicatorInput(Indicator::right);
  engine.RunFrame(0.02);
  EXPECT_EQ(right->color, blink);
  registry->GetIndicatorInput(Indicator::off);
  engine.RunFrame(0.02);
  EXPECT_EQ(right->color, Color::White());
}

}  // namespace
}  // namespace wh
