/*
 * Checks the registry that the vehicle controls share: the current indicator, the player's vehicle
 * and the event raised when that vehicle changes. The indicator rules are tested as a plain
 * function, which takes the stored state and a new input and returns a lamp command, so no engine
 * is needed there. The other tests run an engine, because the registry is an object in the scene
 * and notices a new vehicle as frames pass.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

using Ind = Torv_SceneManager::Indicator;
using Lamp = Torv_SceneManager::LampCommand;

TEST(Torv_SceneManagerTest, IndicatorSequences) {
  struct Step {
    Ind input;
    Lamp lamps;
    Ind stored;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The same input can give different commands depending on what is stored. Off after left gives
  // OffAll, while off when already off gives SwitchOff. A repeated left also gives SwitchOff but
  // stays stored, so a third left does not light the lamps again.
  const Case cases[] = {
      {"left twice, then left again: only switches off, left stays stored",
       {{Ind::left, Lamp::PlayLeft, Ind::left},
        {Ind::left, Lamp::SwitchOff, Ind::left},
        {Ind::left, Lamp::SwitchOff, Ind::left}}},
      {"off then left lights again",
       {{Ind::left, Lamp::PlayLeft, Ind::left},
        {Ind::off, Lamp::OffAll, Ind::off},
        {Ind::left, Lamp::PlayLeft, Ind::left}}},
      {"a first off only switches off", {{Ind::off, Lamp::SwitchOff, Ind::off}}},
      {"right, all, right",
       {{Ind::right, Lamp::PlayRight, Ind::right},
        {Ind::all, Lamp::PlayAll, Ind::all},
        {Ind::right, Lamp::PlayRight, Ind::right}}},
  };
  for (const Case& c : cases) {
    // Each case starts from off, and the state then carries over from step to step.
    Ind stored = Ind::off;
    for (const Step& step : c.steps) {
      // ResolveIndicator() updates stored through its parameter, so this call must come before the
      // check of stored below.
      EXPECT_EQ(Torv_SceneManager::ResolveIndicator(stored, step.input), step.lamps) << c.name;
      EXPECT_EQ(stored, step.stored) << c.name;
    }
  }
}

TEST(Torv_SceneManagerTest, InstanceFindsOrCreatesAndRegistersThePlayer) {
  Engine engine;
  Torv_SceneManager* created = Torv_SceneManager::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->gameObject->name, "_TorvSceneManager");
  EXPECT_EQ(Torv_SceneManager::Instance(), created);
  EXPECT_EQ(created->indicator, Ind::off);

  GameObject* bus = GameObject::Create("Bus");
  created->RegisterPlayer(bus->transform);
  EXPECT_EQ(created->activePlayerVehicle.Get(), bus->transform);
  created->GetIndicatorInput(Ind::left);
  EXPECT_EQ(created->indicator, Ind::left);

  // A destroyed registry is replaced by one found in the scene before a new one is made.
  Destroy(created->gameObject);
  GameObject* holder = GameObject::Create("SceneRegistry");
  auto* placed = holder->AddComponent<Torv_SceneManager>();
  engine.RunFrame();
  EXPECT_EQ(Torv_SceneManager::Instance(), placed);
}

TEST(Torv_SceneManagerTest, VehicleChangeIsRaisedOncePerNewVehicle) {
  Engine engine;
  Torv_SceneManager* registry = Torv_SceneManager::Instance();
  int raised = 0;
  // The event is static and the listener holds a reference to the local counter, so it has to be
  // removed before the test returns.
  const int id = Torv_SceneManager::OnVehicleChanged.AddListener([&] { ++raised; });
  GameObject* first = GameObject::Create("First");
  GameObject* second = GameObject::Create("Second");
  engine.RunFrames(2);
  EXPECT_EQ(raised, 0);
  registry->RegisterPlayer(first->transform);
  // Three frames with the same vehicle still raise the event once: it follows a change, not the
  // presence of a vehicle.
  engine.RunFrames(3);
  EXPECT_EQ(raised, 1);
  registry->RegisterPlayer(second->transform);
  engine.RunFrame();
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(registry->lastActivePlayerVehicle.Get(), second->transform);
  Torv_SceneManager::OnVehicleChanged.RemoveListener(id);
}

}  // namespace
}  // namespace wh
