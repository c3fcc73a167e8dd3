// A stop beside each real bus: the waiting passengers walk the bus's path through its stairs,
// entrance and seat-area volumes, sit on distinct seats with one end-of-boarding report, and
// when dropped walk back out, off along the stop's path, and are gone at its end.
#include <gtest/gtest.h>

#include <set>

#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/BusSettings.h"
#include "content/world/LevelTerminals.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "transport/BusPickDropDataHolder.h"
#include "transport/BusTerminalManager.h"
#include "transport/Passenger.h"
#include "transport/Terminal.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

std::vector<std::string> ContentBuses() {
  Engine names;
  return BusPrefabNames();
}

class StopBoardingTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    bus = engine.Instantiate(BusPrefab(GetParam()), Vector3::Zero(), Quaternion::Identity());
    bus->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Torv_SceneManager::Instance()->activePlayerVehicle = bus->transform;
    holder = bus->GetComponent<BusPickDropDataHolder>();
    Engine::WakeDeferral building(engine);
    GameObject* level = GameObject::Create("Level");
    // The platform on the door side, a little back from the kerb.
    const Vector3 entrance = holder->GetEnteranceOfBus()->Position();
    BuildLevelTerminals(level, {{"Only", {Vector3::Zero(), 0.0f}, entrance + Vector3{2, 0, 0}}}, 7);
    manager = level->GetComponentInChildren<BusTerminalManager>(true);
    terminal = level->GetComponentInChildren<Terminal>(true);
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  Engine engine;
  GameObject* bus = nullptr;
  BusPickDropDataHolder* holder = nullptr;
  BusTerminalManager* manager = nullptr;
  Terminal* terminal = nullptr;
};

TEST_P(StopBoardingTest, PassengersBoardSitAndLeaveThroughTheBussVolumes) {
  ASSERT_NE(terminal, nullptr);
  engine.RunFor(1.5);
  const size_t waiting = terminal->_myCurrentPassengers.size();
  ASSERT_GE(waiting, 2u);
  std::vector<Ref<GameObject>> people = terminal->_myCurrentPassengers;
  terminal->InteractWithMeOnEnter(bus->transform);
  holder->GetPassengersStuff()->SetActive(true);
  terminal->SortPassengersByDistance(holder->GetEnteranceOfBus());
  terminal->DeparturePassengers(holder->GetPassengersPathInsdieBus());
  engine.RunFor(25.0);
  std::set<std::pair<int, int>> seats;
  for (const Ref<GameObject>& person : people) {
    ASSERT_TRUE(person);
    EXPECT_EQ(person->transform->Parent(), bus->transform) << person->name << " did not sit";
    // Shrunk to the bus's size, or kept a smaller own size.
    EXPECT_LE(person->transform->LocalScale().x, 1.0001f) << person->name;
    const Vector3 at = person->transform->LocalPosition();
    seats.insert({int(std::lround(at.x * 10)), int(std::lround(at.z * 10))});
  }
  EXPECT_EQ(seats.size(), waiting);
  EXPECT_EQ(manager->LastPassengerBoardedReports(), 1);
  EXPECT_EQ(manager->PassengersTravellingOnBus.size(), waiting);

  manager->MakePassengersReadyToDrop();
  engine.RunFor(40.0);
  EXPECT_EQ(manager->LastPassengerUnboardedReports(), 1);
  EXPECT_TRUE(manager->PassengersTravellingOnBus.empty());
  for (const Ref<GameObject>& person : people) EXPECT_FALSE(person) << "still about";
}

INSTANTIATE_TEST_SUITE_P(EveryBus, StopBoardingTest, ::testing::ValuesIn(ContentBuses()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace wh
