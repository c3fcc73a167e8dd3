// The door cycle on a small stop: who gets off by the stop's kind, the order they get off in,
// one a second, boarding straight away when nobody gets off, the door button's forms, the mood
// after a stop, and the last stop completing the level instead of handing the bus back.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/vehicles/BusDoor.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "transport/BusPickDropDataHolder.h"
#include "transport/PassengerDriverDialogueSystem.h"
#include "transport/PickDropScenesUIManager.h"
#include "transport/Terminal.h"
#include "transport/TransportFixture.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

// Plays the door cycle of a bus at a stop through the fixture's manager, with a bus, a door button
// and a stop built by hand. A test names its stop with Stop(), seats people with Aboard(), then
// presses the door button or calls the manager's entry points and runs engine time. Results are
// read from the manager's lists, from the flags on each passenger and from three values that the
// manager's callbacks write: shownOnBus, hudShown and completed. Stop() has to come before the
// arrival or the door press, because both act on the manager's current stop.
class BusTerminalManagerTest : public ::testing::Test, public test::TransportFixture {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Engine::WakeDeferral building(engine);
    bus = GameObject::Create("Bus");
    input = bus->AddComponent<VehicleInput>();
    data = bus->AddComponent<BusPickDropDataHolder>();
    data->_passengersStuff = GameObject::Create("PassengersStuff", bus->transform);
    // Starts hidden, so that seeing it active later proves the opening of the door switched it on.
    data->_passengersStuff->SetActive(false);
    data->_enterance = GameObject::Create("Entrance", bus->transform)->transform;
    data->_passengersPathInsideBus = Path("Inside", {0, 0, 0}, 3);
    Torv_SceneManager::Instance()->activePlayerVehicle = bus->transform;
    GameObject* panel = GameObject::Create("Panel");
    buttons = panel->AddComponent<Torv_MobileButtons>();
    GameObject* door = GameObject::Create("DoorButton", panel->transform);
    // The order of these two children matters: DoorButtonShows reads the open form as child 0 and
    // the close form as child 1.
    GameObject::Create("OpenDoors", door->transform);
    GameObject::Create("CloseDoors", door->transform);
    door->SetActive(false);
    buttons->BusDoorBtn = door;
    // Keeps just the latest count, so a test sees what was reported last and not how often.
    manager->links.updateTotalPassengersInBus = [this](int count) { shownOnBus = count; };
    // Counts requests to show and ignores requests to hide, so 0 means the display was not handed
    // back yet.
    manager->links.updateUIOnTerminal = [this](bool show) { hudShown += show ? 1 : 0; };
    // A counter and not a flag, so that completing the level twice would be noticed.
    manager->links.levelCompleted = [this] { ++completed; };
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  // A stop at the bus; `next` chains a sleeping stop after it.
  Terminal* Stop(Terminal::TerminalState state, int customDrop = 0, bool next = true) {
    Engine::WakeDeferral building(engine);
    auto* stop = GameObject::Create("Stop")->AddComponent<Terminal>();
    stop->terminalState = state;
    stop->_customDropCount = customDrop;
    stop->_passengerArrivalRandomPath = Path("WalkAway", {0, 0, 10}, 3);
    stop->_passengerArivalPathNode = {{0, WaypointsTraveler::FORWARD}};
    stop->_parkingVisuals = GameObject::Create("ParkingVisuals", stop->transform);
    // A stop without a next terminal is what the manager takes for the last one.
    if (next) stop->_nextTerminal = GameObject::Create("NextStop");
    // Puts the bus at the stop directly; no approach is driven, so tests call BusReachedAtTerminal
    // themselves when they need the arrival.
    manager->BusCurrentTerminal = stop;
    return stop;
  }

  // The deck is just a flag here: the height in `at` has no influence on it, so a test sets both
  // when it wants a believable upper seat.
  Passenger* Person(const std::string& name, Vector3 at, bool upperDeck = false) {
    Engine::WakeDeferral building(engine);
    GameObject* person = PassengerTemplate(name).Build();
    person->transform->SetPosition(at);
    auto* passenger = person->GetComponent<Passenger>();
    passenger->_isTravelingInUpperDeck = upperDeck;
    return passenger;
  }

  // `count` seated passengers, 1 m apart down the aisle from the door.
  std::vector<Passenger*> Aboard(int count) {
    std::vector<Passenger*> people;
    for (int i = 0; i < count; ++i) {
      // Passenger i sits at z = i + 1, so with the entrance at the origin the order of the
      // returned list is also the order of getting off, and people[i] can be compared with the
      // drop list by index.
      people.push_back(Person(fmt::format("On{}", i), {0, 0, float(i + 1)}));
      // Goes straight into the manager's list, without the boarding walk or a reported count.
      manager->PassengersTravellingOnBus.emplace_back(people.back()->gameObject);
    }
    return people;
  }

  // Names in list order, so a failed comparison prints who stands where instead of pointers.
  std::vector<std::string> Travelling() const {
    std::vector<std::string> names;
    for (const auto& p : manager->PassengersTravellingOnBus) names.push_back(p->name);
    return names;
  }
  static std::vector<std::string> NamesOf(const std::vector<Ref<GameObject>>& list) {
    std::vector<std::string> names;
    for (const auto& p : list) names.push_back(p ? p->name : "-");
    return names;
  }
  bool DoorButtonShows(bool openForm) const {
    GameObject* door = buttons->BusDoorBtn.Get();
    // Both children are checked, so showing both forms or neither fails. A hidden button gives
    // false for either argument, which is why tests check the hidden state through ActiveSelf
    // instead.
    return door->ActiveSelf() && door->ChildObject(0)->ActiveSelf() == openForm &&
           door->ChildObject(1)->ActiveSelf() == !openForm;
  }

  GameObject* bus = nullptr;
  VehicleInput* input = nullptr;
  BusPickDropDataHolder* data = nullptr;
  Torv_MobileButtons* buttons = nullptr;
  // -1 is no possible count, so a reported 0 can be told from no report at all.
  int shownOnBus = -1;
  int hudShown = 0;
  int completed = 0;
};

TEST_F(BusTerminalManagerTest, TheStopsKindDecidesWhoGetsOff) {
  // The custom count matters at DropCustom stops alone: 2 of 5 get off, 9 is cut to the 3 aboard,
  // and 0 lets nobody off. DropOnly and PickAndDrop empty the bus although their custom count is
  // 0, and PickOnly drops nobody.
  struct Case {
    Terminal::TerminalState state;
    int customDrop, aboard;
    size_t dropped;
  } cases[] = {
      {Terminal::DropCustom, 2, 5, 2},  {Terminal::DropCustom, 9, 3, 3},
      {Terminal::DropCustom, 0, 3, 0},  {Terminal::DropOnly, 0, 4, 4},
      {Terminal::PickAndDrop, 0, 3, 3}, {Terminal::PickOnly, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " custom " << c.customDrop);
    manager->PassengersTravellingOnBus.clear();
    manager->_passengersDropList.clear();
    // The manager lives through the whole table. With the door still marked open from the case
    // before, the next press would close it instead of starting a drop.
    manager->_isDoorOpen = false;
    Stop(c.state, c.customDrop);
    std::vector<Passenger*> people = Aboard(c.aboard);
    manager->DoorBtnPressed();
    // The nearest come first; the first of the batch is on its way out at once.
    ASSERT_EQ(manager->_passengersDropList.size(), c.dropped);
    // The drop list keeps the whole batch, including the one already sent out, so its size stays
    // at the full number right after the press.
    for (size_t i = 0; i < c.dropped; ++i) {
      EXPECT_EQ(manager->_passengersDropList[i].Get(), people[i]->gameObject);
    }
    if (c.dropped > 0) {
      // The flag is true while a passenger stays aboard and is cleared when that passenger is sent
      // out.
      EXPECT_FALSE(people[0]->_passengerDeparturing);
    }
    const size_t stay = size_t(c.aboard) - c.dropped;
    ASSERT_EQ(manager->PassengersTravellingOnBus.size(), stay);
    // Those who stay are the far end of the row: with 2 of 5 dropped, people[2] to people[4]
    // remain, in the same order.
    for (size_t i = 0; i < stay; ++i) {
      EXPECT_EQ(manager->PassengersTravellingOnBus[i].Get(), people[c.dropped + i]->gameObject);
      EXPECT_TRUE(people[c.dropped + i]->_passengerDeparturing);
    }
    // shownOnBus carries over from the case before, and the table asks for a fresh count just at
    // the kinds of stop that can drop people.
    if (c.state != Terminal::PickOnly) {
      EXPECT_EQ(shownOnBus, int(stay));
    }
    // Ends the batch by hand, since no time is run here and the routine would otherwise still be
    // alive when the next case clears the lists.
    manager->StopRoutine(manager->_UnBoardCo);
  }
}

TEST_F(BusTerminalManagerTest, UpperDeckGetsOffFirstNearestFirstTiesKeepTheirOrder) {
  Stop(Terminal::DropOnly);
  data->_enterance->SetPosition({0, 0, 0});
  // The deck counts before the distance: UpNear is about 3.2 m from the entrance and LowNear only
  // 2 m, yet UpNear goes first. TieA and TieB are both 5 m away on opposite sides, so they must
  // keep the order in which they were added.
  struct Seat {
    const char* name;
    Vector3 at;
    bool upper;
  } seats[] = {{"LowNear", {0, 0, 2}, false}, {"UpFar", {0, 3, 8}, true},
               {"TieA", {0, 0, 5}, false},    {"UpNear", {0, 3, 1}, true},
               {"TieB", {0, 0, -5}, false},   {"LowFar", {0, 0, 9}, false}};
  for (const Seat& s : seats) {
    manager->PassengersTravellingOnBus.emplace_back(Person(s.name, s.at, s.upper)->gameObject);
  }
  manager->SortPassengersByDistance(data->_enterance);
  EXPECT_EQ(Travelling(),
            (std::vector<std::string>{"UpNear", "UpFar", "LowNear", "TieA", "TieB", "LowFar"}));
  // A full bus of ties, all at one spot by the door: enough to leave a small-list sort.
  manager->PassengersTravellingOnBus.clear();
  // Even numbers ride on the upper deck and odd ones below, all at the same distance, so the
  // expected order is Tie0, Tie2 up to Tie38, then Tie1, Tie3 up to Tie39.
  std::vector<std::string> order;
  for (int i = 0; i < 40; ++i) {
    order.push_back(fmt::format("Tie{}", i));
    manager->PassengersTravellingOnBus.emplace_back(
        Person(order.back(), {0, 0, 4}, i % 2 == 0)->gameObject);
  }
  // Builds the expected order independently of the manager's sort; substr(3) cuts off "Tie" to
  // leave the number.
  std::stable_partition(order.begin(), order.end(),
                        [](const std::string& name) { return std::stoi(name.substr(3)) % 2 == 0; });
  manager->SortPassengersByDistance(data->_enterance);
  EXPECT_EQ(Travelling(), order);
}

TEST_F(BusTerminalManagerTest, PassengersGetOffOneASecond) {
  Stop(Terminal::DropOnly);
  std::vector<Passenger*> people = Aboard(3);
  manager->DoorBtnPressed();
  EXPECT_TRUE(data->_passengersStuff->ActiveSelf());
  // Counts the passengers sent out so far by their cleared flag, since the manager removes them
  // from its travelling list on its own schedule.
  auto droppedCount = [&] {
    int n = 0;
    for (Passenger* p : people) n += p->_passengerDeparturing ? 0 : 1;
    return n;
  };
  EXPECT_EQ(droppedCount(), 1);
  // Passengers leave at 0, 1 and 2 s; the checks fall at 0.9, 1.1 and 2.1 s, a tenth to either
  // side of a departure, so frame rounding cannot tip them.
  engine.RunFor(0.9);
  EXPECT_EQ(droppedCount(), 1);
  engine.RunFor(0.2);
  EXPECT_EQ(droppedCount(), 2);
  engine.RunFor(1.0);
  EXPECT_EQ(droppedCount(), 3);
  EXPECT_TRUE(people[2]->_isLastPassenger);
  EXPECT_FALSE(people[1]->_isLastPassenger);
  // Nobody reports leaving until the last one is out of the entrance.
  EXPECT_EQ(manager->LastPassengerUnboardedReports(), 0);
  // The button stays away while people are getting off, so the door cannot be closed on them.
  EXPECT_FALSE(buttons->BusDoorBtn->ActiveSelf());
}

TEST_F(BusTerminalManagerTest, AnEmptyBusBoardsAtOnceAndPickOnlyKeepsThoseAboard) {
  for (Terminal::TerminalState state : {Terminal::PickAndDrop, Terminal::PickOnly}) {
    SCOPED_TRACE(testing::Message() << "state " << state);
    manager->PassengersTravellingOnBus.clear();
    manager->_isDoorOpen = false;
    Terminal* stop = Stop(state);
    // Both ways to skip the drop: a stop that would drop people but finds none aboard, and one
    // that never drops, with two aboard who must stay.
    const int aboard = state == Terminal::PickOnly ? 2 : 0;
    Aboard(aboard);
    Passenger* waiting = Person("Waiting", {3, 0, 0});
    Passenger* second = Person("Second", {6, 0, 0});
    // The farther one, at 6 m, is listed first, so boarding in list order would pick the wrong
    // passenger.
    stop->_myCurrentPassengers = {second->gameObject, waiting->gameObject};
    manager->DoorBtnPressed();
    // The nearest waiting passenger walks to the bus in the same frame, joining those aboard.
    ASSERT_EQ(manager->PassengersTravellingOnBus.size(), size_t(aboard + 1));
    EXPECT_EQ(manager->PassengersTravellingOnBus.back().Get(), waiting->gameObject);
    EXPECT_EQ(shownOnBus, aboard + 1);
    // Just past the one second between two boarders, so the second has joined and, as nobody is
    // left waiting, is marked as the last.
    engine.RunFor(1.05);
    EXPECT_EQ(manager->PassengersTravellingOnBus.size(), size_t(aboard + 2));
    EXPECT_TRUE(second->_isLastPassenger);
  }
}

TEST_F(BusTerminalManagerTest, TheCloseButtonShowsWhenEveryoneSitsAndClosingHandsTheBusBack) {
  {
    Engine::WakeDeferral building(engine);
    auto* door = GameObject::Create("Door", bus->transform)->AddComponent<Animator>();
    door->controller = BusDoorController(1.2f);
    data->_door = door;
  }
  Terminal* stop = Stop(Terminal::PickOnly);
  GameObject* next = stop->_nextTerminal.Get();
  // Put to sleep so that its waking later can be credited to the manager.
  next->SetActive(false);
  std::vector<Passenger*> boarding = {Person("Early", {1, 0, 0}), Person("Last", {2, 0, 0})};
  stop->_myCurrentPassengers = {boarding[0]->gameObject, boarding[1]->gameObject};
  // Takes the place of the approach: the bus is held by outside input, which the manager must
  // release at the end.
  input->ApplyExternalBrakes(1.0f);
  manager->BusReachedAtTerminal();
  EXPECT_TRUE(DoorButtonShows(true));
  // One handler serves both forms of the button; whether it opens or closes depends on the
  // manager's door state.
  buttons->OpenBusDoors();
  EXPECT_FALSE(buttons->BusDoorBtn->ActiveSelf());
  EXPECT_TRUE(manager->_isDoorOpen);
  EXPECT_EQ(data->_door->CurrentStateName(), "Open");
  EXPECT_TRUE(data->_passengersStuff->ActiveSelf());
  manager->BusReachedAtTerminal();  // a repeated arrival does not offer the open door again
  EXPECT_FALSE(buttons->BusDoorBtn->ActiveSelf());
  engine.RunFor(1.05);
  ASSERT_TRUE(boarding[1]->_isLastPassenger);
  // The seat search (started by the bus's seat-area volume) ends in sitting down.
  GameObject* seats = GameObject::Create("Seats", bus->transform);
  for (const char* seat : {"Seat0", "Seat1"}) GameObject::Create(seat, seats->transform);
  // The last to board sits while one who boarded earlier still walks to a far seat.
  boarding[1]->FindSeat(seats->transform);
  engine.RunFor(3.0);
  ASSERT_TRUE(boarding[1]->IsSeated());
  // The last boarder's report has arrived but is not enough: the close button and the next stop
  // wait until Early sits as well.
  EXPECT_EQ(manager->LastPassengerBoardedReports(), 1);
  EXPECT_FALSE(buttons->BusDoorBtn->ActiveSelf());
  EXPECT_FALSE(next->ActiveSelf());
  boarding[0]->FindSeat(seats->transform);
  engine.RunFor(3.0);
  ASSERT_TRUE(boarding[0]->IsSeated());
  EXPECT_TRUE(DoorButtonShows(false));
  EXPECT_TRUE(next->ActiveSelf());
  EXPECT_FALSE(data->_passengersStuff->ActiveSelf());

  buttons->OpenBusDoors();
  EXPECT_FALSE(manager->_isDoorOpen);
  EXPECT_FALSE(buttons->BusDoorBtn->ActiveSelf());
  EXPECT_EQ(data->_door->CurrentStateName(), "Close");
  // The bus stays under the approach's control until the door has closed.
  engine.RunFor(kDoorSwingSeconds - 0.1);
  EXPECT_TRUE(input->_getExternalInput);
  EXPECT_EQ(hudShown, 0);
  // Ends 0.05 s after the door swing is over, just enough for the release to happen.
  engine.RunFor(0.15);
  EXPECT_FALSE(input->_getExternalInput);
  EXPECT_EQ(input->_exteranlBrakeInput, 0.0f);
  EXPECT_EQ(hudShown, 1);
  // A stop with a successor hands the bus back and must not complete the level.
  EXPECT_EQ(completed, 0);
}

TEST_F(BusTerminalManagerTest, ClosingAtTheLastStopCompletesTheLevelOnce) {
  Stop(Terminal::DropOnly, 0, /*next=*/false);
  input->ApplyExternalBrakes(1.0f);
  manager->BusReachedAtTerminal();
  EXPECT_TRUE(manager->_isLastTerminal);
  buttons->OpenBusDoors();  // nobody aboard: ready at once
  EXPECT_TRUE(DoorButtonShows(false));
  buttons->OpenBusDoors();
  engine.RunFor(1.0);
  EXPECT_EQ(completed, 1);
  // The last stop takes the other branch: the level completes, and neither the display nor the
  // controls return to the player.
  EXPECT_EQ(hudShown, 0);
  EXPECT_TRUE(input->_getExternalInput) << "the bus stays under the approach's brakes";
}

TEST_F(BusTerminalManagerTest, TheMoodIsWholeAgainAfterAStopWithDropsOrAnEmptyArrival) {
  Stop(Terminal::DropOnly);
  // The argument is a change, not a new value: 1 - 0.7 leaves 0.3, which the arrival with an empty
  // bus then lifts back to 1.
  manager->SetPassngerMoodBarValue(-0.7f);
  manager->BusReachedAtTerminal();
  EXPECT_NEAR(manager->GetPassengerMoodBarValue(), 1.0f, 1e-6f);
  std::vector<Passenger*> people = Aboard(2);
  manager->SetPassngerMoodBarValue(-0.45f);
  Stop(Terminal::DropOnly);
  manager->BusReachedAtTerminal();
  EXPECT_NEAR(manager->GetPassengerMoodBarValue(), 0.55f, 1e-6f) << "reset with people aboard";
  manager->DoorBtnPressed();
  // Long enough for both departures, at 0 and 1 s.
  engine.RunFor(2.1);
  // The last one out of the entrance ends the batch.
  people[1]->ProvideMeTerminalRandomPath();
  EXPECT_EQ(manager->LastPassengerUnboardedReports(), 1);
  EXPECT_EQ(manager->GetPassengerMoodBarValue(), 1.0f);
  EXPECT_TRUE(manager->_passengersDropList.empty());
  // 1 - 2 would be -1, so this checks that the bar stops at 0.
  manager->SetPassngerMoodBarValue(-2.0f);
  EXPECT_EQ(manager->GetPassengerMoodBarValue(), 0.0f);
}

TEST_F(BusTerminalManagerTest, TheDialogueRunsOnlyWithPassengersAboardAndEndsAtTheNextStop) {
  GameObject* box;
  {
    Engine::WakeDeferral building(engine);
    auto* hud = GameObject::Create("Hud")->AddComponent<PickDropScenesUIManager>();
    box = GameObject::Create("DialogueBox", hud->transform);
    auto* dialogue = hud->gameObject->AddComponent<PassengerDriverDialogueSystem>();
    dialogue->_dialogueText = GameObject::Create("Line", box->transform)->AddComponent<Text>();
    // There is a single conversation and each one plays once per level. The round with nobody
    // aboard comes first and must not use it up, or the second round would have nothing to show.
    dialogue->_dialogues = {{{"Lovely day for a ride, is it not"}, {"It certainly is"}}};
    hud->passengerDriverDialogueSystem = dialogue;
  }
  for (int aboard : {0, 1}) {
    SCOPED_TRACE(testing::Message() << aboard << " aboard");
    manager->PassengersTravellingOnBus.clear();
    Stop(Terminal::PickOnly);
    manager->BusReachedAtTerminal();
    Aboard(aboard);
    manager->BusIsReadyToLeaveTerminal();
    bool shown = false;
    // Waits up to 10 s but stops as soon as the box appears. The first line has 32 characters and
    // stays up 4 s, so the next arrival falls in the middle of it.
    for (int step = 0; step < 100 && !shown; ++step) {
      engine.RunFor(0.1);
      shown = box->ActiveSelf();
    }
    EXPECT_EQ(shown, aboard > 0);
    Stop(Terminal::DropOnly);
    manager->BusReachedAtTerminal();
    EXPECT_FALSE(box->ActiveSelf());
    engine.RunFor(10.0);
    EXPECT_FALSE(box->ActiveSelf()) << "the dialogue goes on after the stop";
  }
}

}  // namespace
}  // namespace wh
