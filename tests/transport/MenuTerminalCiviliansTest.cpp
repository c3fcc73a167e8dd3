// The menu terminal's crowd: who sits, stands and walks where, the walkers' split between the
// coming and going slots and paths, slots used once, the standers' idles and partners, and
// showing and hiding the crowd.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/people/PeopleClips.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/packages/waypoints/WaypointsTraveler.h"
#include "platform/physics/CapsuleCollider.h"
#include "transport/MenuTerminalCivilianInteraction.h"
#include "transport/MenuTerminalCivilians.h"
#include "transport/PlayAnimOnMe.h"

namespace wh {
namespace {

// A body with the people's animator and a follower, no figure.
Prefab Person(const std::string& name, const float& walkSpeed) {
  return Prefab(name, [name, &walkSpeed] {
    GameObject* p = GameObject::Create(name);
    p->layer = Engine::Current().GetLayers().NameToLayer("Human");
    auto* animator = p->AddComponent<Animator>();
    animator->controller = PeopleClips::Controller();
    animator->speed = 1.25f;
    p->AddComponent<WaypointsTraveler>()->MoveSpeed = walkSpeed;
    return p;
  });
}

class MenuTerminalCiviliansTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // A new world for each case of a table.
  void Fresh() {
    engine.reset();
    engine.emplace();
  }

  // Slots lie 5 m apart along x, each parent on its own row, so no two people meet.
  Transform* Slots(const char* name, int count, float z) {
    Transform* parent = GameObject::Create(name)->transform;
    for (int i = 0; i < count; ++i) {
      GameObject* s = GameObject::Create(fmt::format("{}{}", name, i), parent);
      s->transform->SetPositionAndRotation({5.0f * static_cast<float>(i), 0.0f, z},
                                           Quaternion::Euler(0.0f, 90.0f, 0.0f));
    }
    return parent;
  }
  WaypointsGroup* Path(const char* name, float z) {
    auto* group = GameObject::Create(name)->AddComponent<WaypointsGroup>();
    auto wp = std::make_shared<Waypoint>();
    wp->position = {-100.0f, 0.0f, z};
    group->AddWaypoint(wp);
    return group;
  }

  MenuTerminalCivilians* Crowd(int sitting, int standing, int walking,
                               std::vector<std::string> names = {"CharA", "KidB"},
                               int slotsEach = 8) {
    Engine::WakeDeferral building(*engine);
    auto* crowd = GameObject::Create("Crowd")->AddComponent<MenuTerminalCivilians>();
    crowd->_maxSittingPassengersAllowed = sitting;
    crowd->_maxStandingPassenghersAllowed = standing;
    crowd->_maxWalkingPassengersAllowed = walking;
    for (const std::string& n : names)
      crowd->_mainTerminalPassenegrPrefabs.push_back(Person(n, walkSpeed));
    crowd->_spawnedPassengersContainer = GameObject::Create("People")->transform;
    crowd->_sitPassengerPos = Slots("Sit", slotsEach, 0.0f);
    crowd->_standingPassengerPos = Slots("Stand", slotsEach, 10.0f);
    crowd->_comingPassengerPos = Slots("Coming", slotsEach, 20.0f);
    crowd->_goingPassengerPos = Slots("Going", slotsEach, 30.0f);
    crowd->_coming = Path("ComingPath", 40.0f);
    crowd->_comingLeftSide = Path("ComingLeftPath", 50.0f);
    crowd->_going = Path("GoingPath", 60.0f);
    crowd->_goingLeftSide = Path("GoingLeftPath", 70.0f);
    return crowd;
  }
  void Fill(MenuTerminalCivilians* crowd) {
    for (int i = 0; i < 5000 && !crowd->IsFilled(); ++i) engine->RunFrame();
    ASSERT_TRUE(crowd->IsFilled());
  }
  static int Taken(const Transform* slots) {
    int n = 0;
    for (int i = 0; i < slots->ChildCount(); ++i)
      n += !slots->GetChild(i)->gameObject->ActiveSelf();
    return n;
  }
  static int Shown(const std::vector<Ref<GameObject>>& people) {
    int n = 0;
    for (const auto& p : people) n += p->ActiveSelf();
    return n;
  }

  std::optional<Engine> engine;
  float walkSpeed = 1.0f;
};

TEST_F(MenuTerminalCiviliansTest, TheFirstHalfOfTheWalkersComeAndTheRestGoOnTheirSlotsHalfPath) {
  MenuTerminalCivilians* crowd = Crowd(0, 0, 5);
  walkSpeed = 0.0f;  // they stay on their slots, so each can be matched to its own
  Fill(crowd);
  engine->RunFrame();  // the last one placed starts walking
  EXPECT_EQ(Taken(crowd->_comingPassengerPos), 2);
  EXPECT_EQ(Taken(crowd->_goingPassengerPos), 3);
  // A slot among the first half of its parent's children gives the near path, else the left.
  auto expectedPath = [&](const Vector3& at) -> const WaypointsGroup* {
    for (bool coming : {true, false}) {
      const Transform* slots = coming ? crowd->_comingPassengerPos : crowd->_goingPassengerPos;
      for (int i = 0; i < slots->ChildCount(); ++i) {
        if (Vector3::Distance(slots->GetChild(i)->Position(), at) > 1e-4f) continue;
        const bool near = i < slots->ChildCount() / 2;
        if (coming) return near ? crowd->_coming.Get() : crowd->_comingLeftSide.Get();
        return near ? crowd->_going.Get() : crowd->_goingLeftSide.Get();
      }
    }
    return nullptr;
  };
  for (const auto& walker : crowd->_spawnedWalkingPassenegers) {
    ASSERT_TRUE(walker->ActiveSelf());
    auto* follower = walker->GetComponent<WaypointsTraveler>();
    EXPECT_TRUE(follower->AutoStart);
    EXPECT_TRUE(follower->isMoving);
    EXPECT_EQ(walker->GetComponent<Animator>()->CurrentStateName(), "Walk");
    const WaypointsGroup* path = expectedPath(walker->transform->Position());
    ASSERT_NE(path, nullptr) << "not on a walker's slot";
    EXPECT_EQ(follower->GetWaypointsGroup(), path);
  }
}

TEST_F(MenuTerminalCiviliansTest, OnlyCharsAndKidsSitAndOneSitterHasNoTries) {
  struct Case {
    std::vector<std::string> names;
    int sitters;
    bool anyoneSits;
  };
  for (const Case& c : {Case{{"Dog", "Passenger"}, 4, false}, Case{{"CharA"}, 1, false},
                        Case{{"KidB"}, 3, true}, Case{{"CharA", "KidB"}, 4, true}}) {
    MenuTerminalCivilians* crowd = Crowd(c.sitters, 0, 0, c.names);
    Fill(crowd);
    SCOPED_TRACE(c.names.front());
    // Every sitter takes a slot, whether or not someone ends on it.
    EXPECT_EQ(Taken(crowd->_sitPassengerPos), c.sitters);
    EXPECT_EQ(Shown(crowd->_spawnedSittingPassenegers) > 0, c.anyoneSits);
    for (const auto& p : crowd->_spawnedSittingPassenegers) {
      if (!p->ActiveSelf()) continue;
      const bool kid = p->name.find("Kid") != std::string::npos;
      auto* animator = p->GetComponent<Animator>();
      EXPECT_EQ(animator->CurrentStateName(), kid ? "Sitting2" : "Sitting3");
      if (kid) {
        EXPECT_FLOAT_EQ(animator->speed, 1.25f);  // left as the template had it
      } else {
        EXPECT_TRUE(std::set<float>({0.5f, 0.7f, 0.9f, 1.1f}).count(animator->speed));
      }
      // On a slot (5 m apart along x, facing +x), a child 5 cm further forward.
      const Vector3 at = p->transform->Position();
      const float offset = std::fmod(at.x + 0.5f, 5.0f) - 0.5f;
      EXPECT_NEAR(offset, kid ? MenuTerminalCivilians::kKidSitForward : 0.0f, 1e-4f);
      EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    }
    Fresh();
  }
}

TEST_F(MenuTerminalCiviliansTest, TheCrowdTakesOnlyFreeSlotsOneEachAndGivesUpWhenNoneIsLeft) {
  // Three of the four standing spots are free; five people want one.
  MenuTerminalCivilians* crowd = Crowd(0, 5, 0, {"CharA"}, 4);
  crowd->_standingPassengerPos->GetChild(2)->gameObject->SetActive(false);
  LogCapture log;
  Fill(crowd);
  EXPECT_EQ(Shown(crowd->_spawnedStandingPassengers), 3);
  std::set<float> xs;
  for (const auto& p : crowd->_spawnedStandingPassengers) {
    if (!p->ActiveSelf()) continue;
    const Vector3 at = p->transform->Position();
    xs.insert(at.x);
    EXPECT_NE(at.x, 10.0f) << "on the spot that was taken before";
    EXPECT_NEAR(at.y, MenuTerminalCivilians::kStandRaise, 1e-4f);
    EXPECT_NE(p->GetComponent<MenuTerminalCivilianInteraction>(), nullptr);
    auto* capsule = p->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->height(), 2.0f);
  }
  EXPECT_EQ(xs.size(), 3u) << "two people on one spot";
  EXPECT_EQ(log.Count("no free standing slot left"), 1);
}

TEST_F(MenuTerminalCiviliansTest, ALoneStanderIdlesCalmlyAndAPairFaceEachOtherAndTalk) {
  // Slots 5 m apart: alone. Then two spots 1.2 m apart, one a step higher: a pair.
  for (bool pair : {false, true}) {
    MenuTerminalCivilians* crowd = Crowd(0, pair ? 2 : 1, 0, {"CharA"}, pair ? 2 : 1);
    // Side by side, both facing +x as their spots do: each must turn to face the other.
    if (pair) crowd->_standingPassengerPos->GetChild(1)->SetPosition({0.0f, 0.3f, 11.2f});
    Fill(crowd);
    engine->RunFor(2.5);  // the partner search runs 2 s after they appear
    std::set<std::string> states;
    for (int i = 0; i < 3000; ++i) {
      engine->RunFrame();
      for (const auto& p : crowd->_spawnedStandingPassengers) {
        states.insert(std::string(p->GetComponent<Animator>()->CurrentStateName()));
      }
    }
    if (!pair) {
      EXPECT_EQ(states, (std::set<std::string>{"Idle 0", "Idle 1"}));
      EXPECT_FALSE(crowd->_spawnedStandingPassengers[0]
                       ->GetComponent<MenuTerminalCivilianInteraction>()
                       ->partnerCivilian);
    } else {
      EXPECT_TRUE(states.count("Idle 2") || states.count("Idle 3"));
      GameObject* a = crowd->_spawnedStandingPassengers[0];
      GameObject* b = crowd->_spawnedStandingPassengers[1];
      // Each turns about the vertical only, towards the other.
      Vector3 ab = b->transform->Position() - a->transform->Position();
      ab.y = 0.0f;
      ab = ab.Normalized();
      EXPECT_GT(Vector3::Dot(a->transform->Forward(), ab), 0.999f);
      EXPECT_LT(Vector3::Dot(b->transform->Forward(), ab), -0.999f);
      for (GameObject* p : {a, b}) EXPECT_GT(p->transform->Up().y, 0.99999f);
    }
    Fresh();
  }
}

TEST_F(MenuTerminalCiviliansTest, HidingAndShowingTheCrowdReplaysEveryonesState) {
  MenuTerminalCivilians* crowd = Crowd(2, 2, 2);
  Fill(crowd);
  GameObject* people = crowd->_spawnedPassengersContainer->gameObject;
  crowd->UpdatePassengersActivationState(false);
  EXPECT_FALSE(people->ActiveSelf());
  crowd->UpdatePassengersActivationState(true);
  EXPECT_TRUE(people->ActiveSelf());
  // Showing again restarts the animators from their default state; each person's own state
  // comes back with it.
  for (const auto& w : crowd->_spawnedWalkingPassenegers) {
    EXPECT_EQ(w->GetComponent<Animator>()->CurrentStateName(), "Walk");
  }
  for (const auto& s : crowd->_spawnedSittingPassenegers) {
    if (s->ActiveSelf()) {
      EXPECT_NE(s->GetComponent<Animator>()->CurrentStateName(), "Idle 0");
    }
  }
}

}  // namespace
}  // namespace wh
