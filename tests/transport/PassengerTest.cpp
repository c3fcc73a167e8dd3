// Passengers on the bus: the stairs volume's clip, shrink and shadow both ways, seat search
// (distinct seats, one end-of-boarding report, upper deck at once, lower deck on arrival), the
// way out in reverse and off along the stop's path, and what a dropped passenger says.
#include <gtest/gtest.h>

#include <set>

#include "content/people/PeopleClips.h"
#include "transport/BusPickDropDataHolder.h"
#include "transport/BusStairs.h"
#include "transport/IPassengerSounds.h"
#include "transport/Passenger.h"
#include "transport/Terminal.h"
#include "transport/TransportFixture.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

// Takes passengers through boarding, sitting and leaving by calling the bus volumes' trigger
// handlers directly, with no need for real collisions. The fixture puts a bus at z = 20 with a
// Seats child, and the tests add seats, volumes with chosen flags and people to it. Seats have to
// exist before a passenger leaves a seat-finding volume, as that exit is what starts the search.
// Time then moves only through the engine's run calls, so delayed effects are checked by running
// to just before and just after them. The engine and the manager that collects the boarding
// reports come from the transport fixture.
class PassengerTest : public ::testing::Test, public test::TransportFixture {
 protected:
  void SetUp() override {
    Engine::WakeDeferral building(engine);
    bus = GameObject::Create("Bus");
    bus->transform->SetPosition({0, 0, 20});
    seats = GameObject::Create("Seats", bus->transform)->transform;
  }

  // Seat points at the given local heights, 1 m apart along the bus.
  void AddSeats(std::initializer_list<float> heights) {
    Engine::WakeDeferral building(engine);
    // Numbering carries on from the seats already there, so a second call does not stack seats on
    // the first. With one seat present the next is Seat1 at local z = -1, which is z = 19 in the
    // world.
    int i = seats->ChildCount();
    for (float y : heights) {
      GameObject* seat = GameObject::Create(fmt::format("Seat{}", i), seats);
      seat->transform->SetLocalPosition({0, y, float(-i)});
      ++i;
    }
  }

  // The flags choose which jobs the volume does, and the tests switch on just those they check.
  // The guard lives until the return, so flags and seats are all set before it is released.
  BusStairs* Volume(bool stairs, bool scale, bool seat, bool entrance) {
    Engine::WakeDeferral building(engine);
    auto* volume = GameObject::Create("Volume", bus->transform)->AddComponent<BusStairs>();
    volume->_shouldUseStairs = stairs;
    volume->_makeScaleAdjustment = scale;
    volume->_findSeat = seat;
    volume->_isBusEnterance = entrance;
    volume->_seats = seats;
    return volume;
  }

  // The animator is added after the copy is made and is wired to the passenger by hand, because
  // the tests read the playing clip through _myAnimator. The scale goes into the template, so it
  // is the passenger's own size from the start.
  Passenger* Person(const char* name, Vector3 at, Vector3 scale = {1, 1, 1}) {
    GameObject* o = engine.Instantiate(PassengerTemplate(name, scale), at, Quaternion::Identity());
    auto* animator = o->AddComponent<Animator>();
    animator->controller = PeopleClips::Controller();
    auto* passenger = o->GetComponent<Passenger>();
    passenger->_myAnimator = animator;
    return passenger;
  }

  static Collider* Body(Passenger* p) { return p->gameObject->GetComponent<Collider>(); }

  GameObject* bus = nullptr;
  Transform* seats = nullptr;
};

TEST_F(PassengerTest, TheStairsVolumeShrinksOnTheWayInAndRestoresOnTheWayOut) {
  struct Case {
    Vector3 own, inside;
  } cases[] = {{{1.3f, 1.3f, 1.3f}, {1, 1, 1}},
               // Smaller than the bus size: it keeps its own size inside.
               {{0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f}}};
  BusStairs* stairs = Volume(true, true, false, false);
  for (const Case& c : cases) {
    Passenger* p = Person("P", {0, 0, 0}, c.own);
    // The shadow is read only after a frame has run. The assertion below stops the test if there
    // is none, since the later lines dereference it.
    engine.RunFrames(1);
    GameObject* shadow = p->_myShadow.Get();
    ASSERT_NE(shadow, nullptr);
    stairs->OnTriggerEnter(Body(p));
    EXPECT_EQ(p->_myAnimator->CurrentStateName(), "StairsUp");
    EXPECT_FALSE(shadow->ActiveSelf());
    // The new size is read a second after entering, which leaves time for the change. The 1.3
    // passenger comes down to 1, while the 0.8 one is not blown up to 1.
    engine.RunFor(1.0);
    EXPECT_EQ(p->transform->LocalScale(), c.inside);
    stairs->OnTriggerExit(Body(p));
    EXPECT_EQ(p->_myAnimator->CurrentStateName(), "Walk");

    // The flag tells the volume which way the passenger is going: the first entry, before this
    // line, played StairsUp, and with false the same call plays StairsDown, brings the shadow back
    // and returns the 1.3 passenger to 1.3.
    p->_passengerDeparturing = false;
    stairs->OnTriggerEnter(Body(p));
    EXPECT_EQ(p->_myAnimator->CurrentStateName(), "StairsDown");
    EXPECT_TRUE(shadow->ActiveSelf());
    engine.RunFor(1.0);
    EXPECT_EQ(p->transform->LocalScale(), c.own);
  }
}

TEST_F(PassengerTest, BoardersTakeDistinctSeatsAndOnlyTheLastReportsOnce) {
  AddSeats({1, 1, 1, 1, 1});
  BusStairs* seatArea = Volume(false, false, true, false);
  std::vector<Passenger*> people;
  // They all stand on the very spot of Seat0, so the nearest seat is the same for the four of
  // them. Only leaving out seats already claimed can spread them.
  for (int i = 0; i < 4; ++i) people.push_back(Person("P", {0, 1, 20}));
  people.back()->_isLastPassenger = true;
  engine.RunFrames(1);
  // No frame runs between these exits, so a seat must count as taken from the moment it is chosen,
  // not from when its passenger sits down.
  for (Passenger* p : people) seatArea->OnTriggerExit(Body(p));
  engine.RunFor(1.0);
  std::set<Transform*> taken;
  for (Passenger* p : people) {
    EXPECT_EQ(p->transform->Parent(), bus->transform);
    EXPECT_FALSE(Body(p)->IsEnabled());
    EXPECT_EQ(p->_myAnimator->CurrentStateName(), "Sit");
    for (Transform* seat : seats->Children()) {
      // Seats are 1 m apart, so a 1 cm limit matches a passenger to one seat at most. The set
      // drops repeats: two people on one seat would make it smaller than 4.
      if (Vector3::Distance(seat->Position(), p->transform->Position()) < 0.01f) taken.insert(seat);
    }
  }
  EXPECT_EQ(taken.size(), 4u);
  // An inactive seat object is what marks a seat as taken, and the next test uses the same mark to
  // block a seat.
  for (Transform* seat : taken) EXPECT_FALSE(seat->gameObject->ActiveSelf());
  EXPECT_EQ(manager->LastPassengerBoardedReports(), 1);
  EXPECT_FALSE(people.back()->_isLastPassenger);
  // The sitting clip plays on for three seconds, then the pose freezes.
  engine.RunFor(1.5);
  EXPECT_TRUE(people[0]->_myAnimator->IsEnabled());
  // This moves the time since the exits from 2.5 s to 3.5 s, so the two checks stand on either
  // side of the three seconds.
  engine.RunFor(1.0);
  EXPECT_FALSE(people[0]->_myAnimator->IsEnabled());
}

TEST_F(PassengerTest, AnUpperDeckSeatIsTakenAtOnceALowerOneOnArrival) {
  for (bool upper : {true, false}) {
    // The children are copied first, so the loop does not walk a list that destroying seats may
    // change. The frame after it lets the old seats go before new ones are added.
    for (Transform* seat : std::vector<Transform*>(seats->Children())) Destroy(seat->gameObject);
    engine.RunFrames(1);
    AddSeats({1});
    if (upper) {
      // Switching off the seat at height 1 makes it count as taken, which leaves the one at height
      // 3 as the only choice.
      seats->GetChild(0)->gameObject->SetActive(false);
      AddSeats({3});
    }
    Passenger* p = Person("P", {0, 1, 30});
    engine.RunFrames(1);
    // Walks from 10 m behind the seat towards it along the aisle.
    auto* traveler = p->GetComponent<WaypointsTraveler>();
    auto* aisle = GameObject::Create("Aisle")->AddComponent<WaypointsGroup>();
    aisle->AddWaypoint(std::make_shared<Waypoint>(Waypoint{{0, 1, 30}}));
    aisle->AddWaypoint(std::make_shared<Waypoint>(Waypoint{{0, 1, 20}}));
    p->DepartureMe(aisle);
    Volume(false, false, true, false)->OnTriggerExit(Body(p));
    // At 2 m/s the passenger has gone about 1 m of the 10 m aisle, so only someone seated at once
    // can be sitting now. After 5.5 s in all the walk is long over and both kinds sit.
    engine.RunFor(0.5);
    EXPECT_EQ(p->CheckIfPassengerIsTravelingInUpperDeck(), upper);
    EXPECT_EQ(p->_myAnimator->CurrentStateName() == "Sit", upper) << "upper " << upper;
    engine.RunFor(5.0);
    EXPECT_EQ(p->_myAnimator->CurrentStateName(), "Sit");
    EXPECT_FALSE(traveler->isMoving);
  }
}

TEST_F(PassengerTest, ADroppedPassengerWalksOutInReverseThenOffAlongTheStopsPath) {
  AddSeats({1});
  Terminal* stop = nullptr;
  WaypointsGroup* path = nullptr;
  {
    Engine::WakeDeferral building(engine);
    // The bus's path: kerb (x = 3), stairs top (x = 2), aisle (x = 0), as nodes riding on it.
    path = GameObject::Create("PassengersPathInsideBus", bus->transform)
               ->AddComponent<WaypointsGroup>();
    path->createCustomWayPoints = true;
    for (float x : {3.0f, 2.0f, 0.0f}) {
      GameObject::Create("Node", path->transform)->transform->SetLocalPosition({x, 1, 0});
      path->AddWaypoint(std::make_shared<Waypoint>(Waypoint{{x, 1, 0}}));
    }
    auto* holder = bus->AddComponent<BusPickDropDataHolder>();
    holder->_passengersPathInsideBus = path;
    // The way out starts at this node and counts down: first the stairs top at node 1, then the
    // kerb at node 0.
    holder->_waypointNumWhileUnborardingPassenger = 1;
    Torv_SceneManager::Instance()->activePlayerVehicle = bus->transform;
    GameObject* stopObject = GameObject::Create("Stop");
    // The stop stays inactive while it gets its state, path and path node, and is switched on once
    // they are in place.
    stopObject->SetActive(false);
    stop = stopObject->AddComponent<Terminal>();
    stop->terminalState = Terminal::DropOnly;
    stop->_passengerArrivalRandomPath = Path("WalkAway", {4, 0, 20}, 3);
    stop->_passengerArivalPathNode = {{0, WaypointsTraveler::FORWARD}};
    stopObject->SetActive(true);
    manager->BusCurrentTerminal = stop;
  }

  Passenger* p = Person("P", {0, 1, 20});
  engine.RunFrames(1);
  manager->PassengersTravellingOnBus.emplace_back(p->gameObject);
  p->DepartureMe(path);
  Volume(false, false, true, false)->OnTriggerExit(Body(p));
  engine.RunFor(0.5);
  ASSERT_EQ(p->transform->Parent(), bus->transform);

  // The passenger must be on the drop list before leaving through the entrance, because that exit
  // is expected to take the entry off again.
  manager->_passengersDropList.emplace_back(p->gameObject);
  p->_isLastPassenger = true;
  // Dropping undoes what sitting did: the passenger is no longer a child of the bus, the collider
  // works again so volumes can notice it, and the walk clip replaces the sitting one.
  p->DropMe();
  EXPECT_EQ(p->transform->Parent(), nullptr);
  EXPECT_TRUE(Body(p)->IsEnabled());
  EXPECT_EQ(p->_myAnimator->CurrentStateName(), "Walk");
  // To node 1 (2 m), then back to node 0 (1 m) at 2 m/s.
  engine.RunFor(1.6);
  EXPECT_LT(Vector3::Distance(p->transform->Position(), {3, 1, 20}), 0.05f);
  // The handle tells whether the passenger still exists. The raw pointer p must not be used once
  // the walk has ended, as the object is destroyed there.
  Ref<GameObject> handle = p->gameObject;
  BusStairs* entrance = Volume(false, false, false, true);
  entrance->OnTriggerExit(Body(p));
  EXPECT_EQ(manager->LastPassengerUnboardedReports(), 1);
  EXPECT_TRUE(manager->_passengersDropList.empty());
  EXPECT_EQ(p->GetComponent<WaypointsTraveler>()->GetWaypointsGroup(),
            stop->_passengerArrivalRandomPath.Get());
  // From the kerb it is about 1.4 m to the path's first node and 2 m more to its third, some 1.7 s
  // at 2 m/s. The passenger is therefore there after 1 s and gone after 2.5 s.
  engine.RunFor(1.0);
  EXPECT_TRUE(handle);
  engine.RunFor(1.5);
  EXPECT_FALSE(handle);
}

// Writes down what was asked for instead of playing it. The volume change and the custom sound
// append, so "low hello" also proves their order, while the mood lines overwrite.
class RecordingSounds : public IPassengerSounds {
 public:
  void MakeNextStopAnnouncement(const AudioClipPtr&) override {}
  void AdjustMusicVolumeToLow(float) override { said += "low "; }
  void PlayCustomSound(const AudioClipPtr&) override { said += "hello"; }
  void PlayComplements(bool male) override { said = male ? "complements male" : "complements"; }
  void PlayBye(bool male) override { said = male ? "bye male" : "bye"; }
  void PlayComplains(bool male) override { said = male ? "complains male" : "complains"; }
  std::string said;
};

TEST_F(PassengerTest, WhatADroppedPassengerSaysFollowsTheMood) {
  // The moods sit at the edges of the bands: 0.95 still earns a compliment, 0.9 and 0.76 a
  // goodbye, and 0.75 already a complaint. A kid stays silent even at full mood.
  struct Case {
    Passenger::PassengerType type;
    float mood;
    const char* said;
  } cases[] = {{Passenger::Kid, 1.0f, ""},
               {Passenger::Male, 0.95f, "complements male"},
               {Passenger::Female, 0.9f, "bye"},
               {Passenger::Female, 0.76f, "bye"},
               {Passenger::Male, 0.75f, "complains male"}};
  RecordingSounds sounds;
  IPassengerSounds::Register(&sounds);
  Passenger* p = Person("P", {0, 0, 0});
  p->_helloSound.push_back(nullptr);
  p->SaySomeThing();
  EXPECT_EQ(sounds.said, "low hello");
  p->_passengerDeparturing = false;
  for (const Case& c : cases) {
    // Cleared for each case, since the kid's expected silence could not be told from a line left
    // over from before.
    sounds.said.clear();
    p->passengerType = c.type;
    manager->passengerMoodBar = c.mood;
    p->SaySomeThing();
    EXPECT_EQ(sounds.said, c.said) << "mood " << c.mood;
  }
  IPassengerSounds::Unregister(&sounds);
}

TEST_F(PassengerTest, GreetingsAtOneEntranceAreSpacedAndBoardersJoinTheBussLayer) {
  RecordingSounds sounds;
  IPassengerSounds::Register(&sounds);
  BusStairs* entrance = Volume(false, false, false, true);
  Passenger* p = Person("P", {0, 0, 0});
  p->_myBody = p->gameObject;
  p->_helloSound.push_back(nullptr);
  engine.RunFrames(1);
  std::vector<double> greetings;
  // A boarder leaves the entrance every tenth of a second for ten seconds.
  for (int i = 0; i < 100; ++i) {
    sounds.said.clear();
    entrance->OnTriggerExit(Body(p));
    // The time is noted before the clock moves on, so it is the moment of the exit that caused the
    // greeting.
    if (!sounds.said.empty()) greetings.push_back(Time::SinceStart());
    engine.RunFor(0.1);
  }
  IPassengerSounds::Unregister(&sounds);
  EXPECT_EQ(p->gameObject->layer, engine.GetLayers().NameToLayer("PlayerVehicle"));
  ASSERT_GE(greetings.size(), 3u);
  for (size_t i = 1; i < greetings.size(); ++i) {
    // With an exit every 0.1 s, greetings must be at least twelve exits apart. The tiny allowance
    // covers rounding in the summed times.
    EXPECT_GE(greetings[i] - greetings[i - 1], 1.2 - 1e-6);
  }
}

}  // namespace
}  // namespace wh
