// The bus the garage selected is the one a level of each mode spawns, with its door, seats and
// interior views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/level/GamePlayHostScene.h"
#include "content/parking/ParkingModeScene.h"
#include "content/vehicles/BusSettings.h"
#include "content/world/parking/ParkingScenes.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "state/MainMenuManager.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

using Modes = UiModeSelection::Modes;

// One run of the test: the menu mode to start and the bus to have stored beforehand.
struct Case {
  Modes mode;
  // Index into BusPrefabNames(), counted from zero, so a value of 5 needs a list of at least six
  // names.
  int bus;
};

class SelectedBusSpawnTest : public ::testing::TestWithParam<Case> {};

TEST_P(SelectedBusSpawnTest, TheLevelSpawnsTheStoredBusWithItsPassengerParts) {
  Log::SetConsoleEnabled(false);
  // The selection is static and outlives any one Engine, so it is cleared before this case's mode
  // is set and again at the end, which keeps one case's mode out of the next.
  MainMenuManager::ResetSelection();
  MainMenuManager::SelectedMode = GetParam().mode;
  Engine engine;
  const std::vector<std::string> buses = BusPrefabNames();
  ASSERT_LT(GetParam().bus, static_cast<int>(buses.size()));
  // Stored before the scene loads, so the choice is already in place whenever the level reads it.
  engine.Store().SetInt(ProgressStore::kSelectedVehicle, GetParam().bus);
  RegisterGamePlayScenes(engine);
  RegisterParkingScenes(engine, AttachParkingModeToEnvironment);
  engine.Scenes().LoadSceneNow("GamePlayScenesManager");
  GameObject* bus = nullptr;
  // The bus may not exist straight after loading, and neither may the manager, so frames run until
  // a player bus appears. The cap of 3000 turns a level that never spawns one into a failure
  // instead of a hang.
  for (int frame = 0; frame < 3000 && !bus; ++frame) {
    engine.RunFrame();
    if (GamePlayManager* manager = GamePlayManager::Instance()) bus = manager->GetActivePlayer();
  }
  ASSERT_NE(bus, nullptr) << "no bus spawned";
  EXPECT_EQ(bus->name, buses[static_cast<size_t>(GetParam().bus)]);
  for (const char* node : {"Door", "Interior"})
    EXPECT_NE(bus->transform->Find(node), nullptr) << node;
  MainMenuManager::ResetSelection();
  Log::SetConsoleEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, SelectedBusSpawnTest,
    ::testing::Values(Case{Modes::CityPickDrop, 5}, Case{Modes::CityFreeDrive, 3},
                      Case{Modes::OffroadPickDrop, 4}, Case{Modes::OffroadFreeDrive, 1},
                      Case{Modes::BusParking, 2}, Case{Modes::SteeringOnlyParking, 5}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here and needs unique names. Bus 5
      // appears twice, so the mode has to be part of the name.
      return std::string(UiModeSelection::Name(info.param.mode)) + "_Bus" +
             std::to_string(info.param.bus);
    });

}  // namespace
}  // namespace wh
