// Stops: how many passengers a stop spawns and where, the template order, the bus driving in,
// boarding one passenger a second in sorted order, the walk-away path, and the chain of stops.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"
#include "platform/packages/navigation/RoadNavigator.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "transport/CountMeAsTerminal.h"
#include "transport/StopsModelActivation.h"
#include "transport/Terminal.h"
#include "transport/TransportFixture.h"

namespace wh {
namespace {

// Sets up bus stops in code and follows their passengers from spawning to boarding the bus or
// walking away. A test makes a stop, runs the engine past the second that the first passenger
// waits, and then calls the stop's methods as the bus would. What happened is read from the stop's
// own passenger list and from the shared manager, which holds the current stop, the travellers on
// the bus and the callbacks to the display. Where passengers are expected, the templates are
// registered before the stop is made, because spawning draws on them.
class TerminalTest : public ::testing::Test, public test::TransportFixture {
 protected:
  // A stop with `slots` platform slots, `used` of them taken already, 1 m apart along +x.
  Terminal* Stop(const char* name, Terminal::TerminalState state, int min, int max, int slots,
                 int used = 0, bool active = true) {
    // Held until the return, so the slots, the limits and the parking objects are all in place
    // before the guard is released.
    Engine::WakeDeferral building(engine);
    GameObject* stop = GameObject::Create(name);
    stop->SetActive(active);
    stop->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* terminal = stop->AddComponent<Terminal>();
    terminal->terminalState = state;
    terminal->_minPassengersAllowed = min;
    terminal->_maxPassenegersAllowed = max;
    GameObject* pos = GameObject::Create("PassengerPos", stop->transform);
    for (int i = 0; i < slots; ++i) {
      GameObject* slot = GameObject::Create(fmt::format("Slot{}", i), pos->transform);
      slot->transform->SetPosition({float(i), 0, 5});
      // An inactive slot is a taken one. With 6 slots and 2 used, the slots at x = 0 and 1 are off
      // and those from x = 2 to 5 are free.
      if (i < used) slot->SetActive(false);
    }
    terminal->_passengerPos = pos->transform;
    GameObject* visuals = GameObject::Create("ParkingVisuals", stop->transform);
    GameObject::Create("ParkingSign", visuals->transform);
    terminal->_parkingVisuals = visuals;
    GameObject* guidance = GameObject::Create("Guidance", stop->transform);
    // Guidance begins switched off, so a later check that it is on shows that the stop turned it
    // on.
    guidance->SetActive(false);
    terminal->_autoParkingGuidanceColliders = guidance;
    return terminal;
  }

  static std::vector<std::string> Names(const Terminal* terminal) {
    std::vector<std::string> names;
    for (const auto& p : terminal->_myCurrentPassengers) names.push_back(p->name);
    return names;
  }
};

TEST_F(TerminalTest, SpawnsItsCountOnFreeSlotsOnly) {
  struct Case {
    Terminal::TerminalState state;
    // Min and max are equal in every case, which takes the chance out of the number spawned. The
    // expected count is then that number or the free slots, whichever is smaller, and 0 for the
    // two drop states.
    int min, max, slots, used;
    size_t expected;
  } cases[] = {
      {Terminal::PickOnly, 3, 3, 6, 2, 3},
      {Terminal::PickAndDrop, 4, 4, 4, 0, 4},
      // Fewer free slots than passengers: only the free ones are filled.
      {Terminal::PickOnly, 5, 5, 5, 2, 3},
      {Terminal::DropOnly, 3, 3, 6, 0, 0},
      {Terminal::DropCustom, 3, 3, 6, 0, 0},
  };
  UseTemplates(12);
  for (const Case& c : cases) {
    Terminal* stop = Stop("Stop", c.state, c.min, c.max, c.slots, c.used);
    // Allows one second for the first passenger and then some time that grows with the slots: for
    // 6 slots 1 + 46/60, about 1.77 s.
    engine.RunFor(1.0 + (c.slots + 40) / 60.0);
    SCOPED_TRACE(testing::Message() << "state " << c.state << " count " << c.min);
    ASSERT_EQ(stop->_myCurrentPassengers.size(), c.expected);
    std::set<std::pair<float, float>> spots;
    for (const auto& p : stop->_myCurrentPassengers) {
      const Vector3 at = p->transform->Position();
      // Slot i stands at x = i; the first `used` were taken before the spawn.
      EXPECT_GE(at.x, float(c.used) - 0.01f);
      // Equal positions fall together in the set, so its size matches the passenger count only if
      // nobody shares a slot.
      spots.insert({at.x, at.z});
    }
    EXPECT_EQ(spots.size(), c.expected) << "two passengers on one slot";
    int freeLeft = 0;
    for (Transform* slot : stop->_passengerPos->Children())
      freeLeft += slot->gameObject->ActiveSelf();
    // Spawning switches off the slot it fills. In the first case 6 slots less 2 used less 3 filled
    // leave 1 free.
    EXPECT_EQ(freeLeft, c.slots - c.used - int(c.expected));
  }
}

TEST_F(TerminalTest, MorePassengersThanTemplatesRepeatTheShuffledOrder) {
  UseTemplates(3);
  Terminal* stop = Stop("Stop", Terminal::PickOnly, 5, 5, 8);
  engine.RunFor(1.0);
  EXPECT_TRUE(stop->_myCurrentPassengers.empty()) << "the first passenger waits a second";
  engine.RunFor(0.5);
  const std::vector<std::string> names = Names(stop);
  ASSERT_EQ(names.size(), 5u);
  // The shuffled order is not known in advance, so names are compared with each other: five
  // passengers from three templates come out as 0, 1, 2, 0, 1.
  EXPECT_EQ(names[3], names[0]);
  EXPECT_EQ(names[4], names[1]);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 3).size(), 3u);
  // The stop points at the manager's own list and has no copy, so the shuffle is visible there and
  // its front is the first passenger spawned.
  EXPECT_EQ(stop->totalPassenegrsToSpawn, &manager->PassenegrsToSpawn);
  EXPECT_EQ(stop->totalPassenegrsToSpawn->front().name, names[0]);
}

TEST_F(TerminalTest, TheBusDrivingInIsHandledOnceAndTheLastStopStopsTheBreakCountdown) {
  for (bool last : {false, true}) {
    Terminal* stop = Stop("Stop", Terminal::DropOnly, 0, 0, 1);
    // A stop without a next one is the last of its chain, and that alone separates the two passes.
    GameObject* next = last ? nullptr : Stop("Next", Terminal::DropOnly, 0, 0, 1)->gameObject;
    stop->_nextTerminal = next;
    std::vector<std::pair<bool, double>> resets;
    int visited = 0;
    manager->links.resetCommercialBreak = [&](bool s, double t) { resets.push_back({s, t}); };
    manager->links.commercialBreakTime = [] { return 180.0; };
    manager->links.updateTerminalsVisited = [&](int n) { visited += n; };
    engine.RunFrames(2);
    // The handler is called directly, with null in place of whatever drove in, so the test needs
    // no moving bus.
    stop->InteractWithMeOnEnter(nullptr);
    EXPECT_EQ(manager->BusCurrentTerminal.Get(), stop);
    // With its collider off the stop cannot be entered a second time, which is how the arrival is
    // handled once.
    EXPECT_FALSE(stop->GetComponent<BoxCollider>()->IsEnabled());
    // Only the sign goes on arrival. The rest of the parking visuals stays until
    // DisableParkingVisuals is called.
    EXPECT_FALSE(stop->_parkingVisuals->transform->Find("ParkingSign")->gameObject->ActiveSelf());
    EXPECT_TRUE(stop->_parkingVisuals->ActiveSelf());
    EXPECT_TRUE(stop->_autoParkingGuidanceColliders->ActiveSelf());
    EXPECT_EQ(visited, 1);
    ASSERT_EQ(resets.size(), 1u);
    // The last stop passes true with 0 s, which stops the countdown. Another stop passes false
    // with the full 180 s given by the link above, which starts it afresh.
    EXPECT_EQ(resets[0], (std::pair<bool, double>{last, last ? 0.0 : 180.0}));
    stop->DisableParkingVisuals();
    EXPECT_FALSE(stop->_parkingVisuals->ActiveSelf());
  }
}

TEST_F(TerminalTest, BoardingSendsOnePassengerASecondNearestFirstAndMarksTheLast) {
  UseTemplates(4);
  Terminal* stop = Stop("Stop", Terminal::PickOnly, 4, 4, 4);
  engine.RunFor(1.5);
  ASSERT_EQ(stop->_myCurrentPassengers.size(), 4u);
  // Slots 1 and 3 are equally far from a door at x = 2: they keep their spawn order.
  std::vector<std::string> spawnOrder = Names(stop);
  GameObject* door = GameObject::Create("Entrance");
  door->transform->SetPosition({2, 0, 5});
  // From the door at x = 2 the slots at x = 0, 1, 2 and 3 are 2, 1, 0 and 1 m away, so slot 2
  // comes first, slot 0 last, and the tie lies in between.
  stop->SortPassengersByDistance(door->transform);
  std::vector<GameObject*> sorted;
  // The order is copied now, because boarding empties the stop's list and the bus's list is
  // compared with this one afterwards.
  for (const auto& p : stop->_myCurrentPassengers) sorted.push_back(p.Get());
  auto x = [](GameObject* p) { return int(std::lround(p->transform->Position().x)); };
  EXPECT_EQ(x(sorted[0]), 2);
  EXPECT_EQ(x(sorted[3]), 0);
  auto spawnIndex = [&](GameObject* p) {
    // A name can stand for a passenger here, as four passengers from four templates do not repeat
    // one.
    return std::find(spawnOrder.begin(), spawnOrder.end(), p->name) - spawnOrder.begin();
  };
  EXPECT_LT(spawnIndex(sorted[1]), spawnIndex(sorted[2]));

  std::vector<int> counts;
  manager->links.updateTotalPassengersInBus = [&](int n) { counts.push_back(n); };
  WaypointsGroup* busPath = Path("BusPath", {2, 0, 3}, 3);
  stop->DeparturePassengers(busPath);
  // The first passenger leaves within the call itself, before any time has run. The others follow
  // at 1, 2 and 3 s, so 4.05 s in all is enough for the four.
  EXPECT_EQ(counts, std::vector<int>{1});
  engine.RunFor(1.05);
  EXPECT_EQ(counts, (std::vector<int>{1, 2}));
  engine.RunFor(3.0);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(stop->_myCurrentPassengers.empty());
  ASSERT_EQ(manager->PassengersTravellingOnBus.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    GameObject* p = manager->PassengersTravellingOnBus[i].Get();
    EXPECT_EQ(p, sorted[i]);
    // Only the fourth carries the mark, since the report that boarding has ended hangs on it.
    EXPECT_EQ(p->GetComponent<Passenger>()->_isLastPassenger, i == 3);
    EXPECT_EQ(p->GetComponent<WaypointsTraveler>()->GetWaypointsGroup(), busPath);
  }
}

TEST_F(TerminalTest, APickStopWithNobodyWaitingEndsBoardingAtOnce) {
  Terminal* stop = Stop("Stop", Terminal::DropOnly, 0, 0, 1);
  engine.RunFrames(2);
  // With nobody waiting, no passenger can carry the last mark, so the report has to come from this
  // call. No time runs before the check.
  stop->DeparturePassengers(Path("BusPath", {0, 0, 0}, 2));
  EXPECT_EQ(manager->LastPassengerBoardedReports(), 1);
}

TEST_F(TerminalTest, ADroppedPassengerWalksTheChosenPathAndIsDestroyedAtItsEnd) {
  for (auto direction : {WaypointsTraveler::FORWARD, WaypointsTraveler::REVERSE}) {
    Terminal* stop = Stop("Stop", Terminal::DropOnly, 0, 0, 1);
    stop->_passengerArrivalRandomPath = Path("WalkAway", {10, 0, 0}, 5);
    // The pair gives the node to join and the way to go. The path's nodes stand at x = 10 to 14,
    // so node 2 is at x = 12, straight ahead of the walker, and both ends are 2 m from it.
    stop->_passengerArivalPathNode = {{2, direction}};
    GameObject* walker =
        engine.Instantiate(PassengerTemplate("Walker"), {12, 0, -3}, Quaternion::Identity());
    engine.RunFrames(1);
    auto* traveler = walker->GetComponent<WaypointsTraveler>();
    stop->ProvidePassengerRandomPath(traveler);
    EXPECT_TRUE(traveler->isMoving);
    Ref<GameObject> handle = walker;
    // 3 m to node 2, then 2 m to the chosen end at 2 m/s.
    engine.RunFor(2.0);
    // The way is 3 + 2 = 5 m, or 2.5 s at 2 m/s. After 2 s the walker is still about 1 m short of
    // the end, and after 3 s it must be gone.
    ASSERT_TRUE(handle);
    const float endX = direction == WaypointsTraveler::FORWARD ? 14.0f : 10.0f;
    EXPECT_GT(std::abs(walker->transform->Position().x - endX), 0.1f);
    engine.RunFor(1.0);
    EXPECT_FALSE(handle) << "still there at the path's end, direction " << direction;
  }
}

TEST_F(TerminalTest, OnlyTheCurrentStopOfAChainIsAwakeAndActivatingItsNextStartsThatOne) {
  UseTemplates(3);
  auto network = std::make_shared<RoadNetwork>();
  // The navigator needs a network to lead along, so a single straight road from z = -50 to 50 is
  // laid past the stops.
  network->AddRoad("Main", network->AddJunction("A", {0, 0, -50}),
                   network->AddJunction("B", {0, 0, 50}), {}, 3.5f, 10.0f);
  network->Finish();
  {
    Engine::WakeDeferral building(engine);
    GameObject::Create("Navigator")->AddComponent<RoadNavigator>()->network = network;
  }
  Terminal* first = Stop("First", Terminal::PickOnly, 2, 2, 3);
  // Left awake in the data: the stop before it puts it to sleep before it starts.
  Terminal* second = Stop("Second", Terminal::PickOnly, 2, 2, 3);
  Terminal* third = Stop("Third", Terminal::PickOnly, 2, 2, 3, 0, false);
  first->_nextTerminal = second->gameObject;
  second->_nextTerminal = third->gameObject;
  engine.RunFor(1.5);
  EXPECT_EQ(first->_myCurrentPassengers.size(), 2u);
  EXPECT_FALSE(second->gameObject->ActiveSelf());
  EXPECT_TRUE(second->_myCurrentPassengers.empty());
  // Asks the navigator anew at each call, so the same check serves before and after the switch of
  // stops.
  auto target = [] { return RoadNavigator::Instance->Keeper()->Target(); };
  EXPECT_EQ(target(), first->transform->Position());
  // The stops are all made at the same place, so the second is moved first. Otherwise the target
  // would look right even if it had never changed.
  second->transform->SetPosition({0, 0, 30});
  // Switching the next stop on is enough to start it: it spawns its own passengers, takes over the
  // target and puts the third to sleep in turn.
  first->GetNextTerminal()->SetActive(true);
  engine.RunFor(1.5);
  EXPECT_EQ(second->_myCurrentPassengers.size(), 2u);
  EXPECT_FALSE(third->gameObject->ActiveSelf());
  EXPECT_TRUE(third->_myCurrentPassengers.empty());
  EXPECT_EQ(target(), Vector3(0, 0, 30)) << "the minimap still leads to the old stop";
}

TEST_F(TerminalTest, StopMarkersCountAsTheyStartAndAStopsModelHidesItsStandIns) {
  int total = 0;
  manager->links.updateTotalTerminals = [&](int n) { total += n; };
  GameObject* standIn = GameObject::Create("StandIn");
  GameObject* later = nullptr;
  {
    Engine::WakeDeferral building(engine);
    GameObject::Create("A")->AddComponent<CountMeAsTerminal>();
    later = GameObject::Create("B");
    later->AddComponent<CountMeAsTerminal>();
    // Switched off while the guard is still held, so this marker has not started when the first
    // frame runs. It adds its 1 only in the frame after it is woken.
    later->SetActive(false);
    GameObject* model = GameObject::Create("Model");
    model->AddComponent<StopsModelActivation>()->_modelReplacment.emplace_back(standIn);
  }
  engine.RunFrames(1);
  EXPECT_EQ(total, 1) << "a sleeping stop is not counted yet";
  EXPECT_FALSE(standIn->ActiveSelf());
  later->SetActive(true);
  engine.RunFrames(1);
  EXPECT_EQ(total, 2);
}

}  // namespace
}  // namespace wh
