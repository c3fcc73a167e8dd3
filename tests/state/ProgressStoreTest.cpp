// Stored progress: first-start defaults, the level-progress rule, run-time keys and the
// scene-selection rule.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/store/KeyValueStore.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

using Modes = UiModeSelection::Modes;
using Cycle = UiWeatherSelection::DayNightCycle;

// The defaults are written twice to one store. The first call fills an empty store, and the second
// stands for a later start, which must keep what is already there, with the ownership of bus 0 as
// the exception.
TEST(ProgressStore, AFreshInstallGetsTheFirstStartDefaultsAndBus0IsAlwaysRewritten) {
  auto store = KeyValueStore::OpenInMemory();
  ProgressStore::WriteFirstStartDefaults(*store);
  EXPECT_EQ(store->GetInt(ProgressStore::kTotalCash), 0);
  EXPECT_FLOAT_EQ(store->GetFloat(ProgressStore::kMusicVolume), 0.5f);
  EXPECT_FLOAT_EQ(store->GetFloat(ProgressStore::kSoundVolume), 1.0f);
  EXPECT_EQ(store->GetInt(ProgressStore::kControls), 1);
  EXPECT_TRUE(ProgressStore::OwnsBus(*store, 0));
  EXPECT_FALSE(ProgressStore::OwnsBus(*store, 1));
  EXPECT_EQ(store->GetInt(ProgressStore::kSelectedVehicle), 0);

  // Values the player changed stay; a tampered Bus0 is owned again.
  store->SetFloat(ProgressStore::kMusicVolume, 0.1f);
  // Zero is a real choice here, not a missing value: a default applied whenever the stored number
  // is 0 would turn it back to 1.
  store->SetInt(ProgressStore::kControls, 0);
  store->SetString("Bus0", "Locked");
  ProgressStore::WriteFirstStartDefaults(*store);
  EXPECT_FLOAT_EQ(store->GetFloat(ProgressStore::kMusicVolume), 0.1f);
  EXPECT_EQ(store->GetInt(ProgressStore::kControls), 0);
  EXPECT_EQ(store->GetString("Bus0"), "Unlocked");
}

// The expected keys are spelled out as literals, so renaming a mode or changing a prefix or suffix
// fails here instead of quietly reading a different key from existing stores.
TEST(ProgressStore, RunTimeKeysUseTheValueNames) {
  EXPECT_EQ(ProgressStore::LevelProgressKey(Modes::CityPickDrop), "CityPickDropLevels");
  EXPECT_EQ(ProgressStore::LevelProgressKey(Modes::SteeringOnlyParking),
            "SteeringOnlyParkingLevels");
  EXPECT_EQ(ProgressStore::BusKey(3), "Bus3");
  EXPECT_EQ(ProgressStore::BusKey(12), "Bus12");
}

// The return value tells whether progress moved. Finishing level 0 at progress 0 stores 1 and
// gives true; finishing it again is behind the stored 1, so it gives false and changes nothing.
TEST(ProgressStore, CompletingAdvancesOnlyTheFurthestLevelOfThatModeAndNeverASinglePlay) {
  auto store = KeyValueStore::OpenInMemory();
  EXPECT_TRUE(ProgressStore::RecordLevelCompleted(*store, Modes::BusParking, 0, false));
  EXPECT_EQ(store->GetInt("BusParkingLevels"), 1);
  EXPECT_FALSE(ProgressStore::RecordLevelCompleted(*store, Modes::BusParking, 0, false));
  EXPECT_EQ(store->GetInt("BusParkingLevels"), 1);
  EXPECT_FALSE(ProgressStore::RecordLevelCompleted(*store, Modes::BusParking, 5, true));
  EXPECT_EQ(store->GetInt("BusParkingLevels"), 1);

  ProgressStore::RecordLevelCompleted(*store, Modes::CityPickDrop, 0, false);
  EXPECT_EQ(store->GetInt("CityPickDropLevels"), 1);
  // Checks for the key itself, because reading a number could not tell an untouched mode from one
  // stored as 0.
  EXPECT_FALSE(store->HasKey("OffroadPickDropLevels"));
  // Unlocking needs no completed level and no existing key: the count starts from 0 and becomes 1,
  // while the other mode's progress stays put.
  ProgressStore::UnlockNextLevel(*store, Modes::OffroadPickDrop);
  EXPECT_EQ(store->GetInt("OffroadPickDropLevels"), 1);
  EXPECT_EQ(store->GetInt("CityPickDropLevels"), 1);
}

// Stored progress is the index of the furthest open level. With progress 3, level 2 is completed
// and level 3 is current; with progress 0, level 1 can be opened by an ad and level 2 can only be
// played once.
TEST(ProgressStore, LevelStatesFollowTheStoredProgress) {
  struct Case {
    int level, progress;
    // In each row exactly one of the last four flags is true, and unlocked goes with completed or
    // current only.
    bool unlocked, completed, current, adUnlockable, playOnce;
  };
  const Case cases[] = {
      {0, 0, true, false, true, false, false},  {1, 0, false, false, false, true, false},
      {2, 0, false, false, false, false, true}, {2, 3, true, true, false, false, false},
      {3, 3, true, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " progress " << c.progress);
    EXPECT_EQ(ProgressStore::IsLevelUnlocked(c.level, c.progress), c.unlocked);
    EXPECT_EQ(ProgressStore::IsLevelCompleted(c.level, c.progress), c.completed);
    EXPECT_EQ(ProgressStore::IsCurrentLevel(c.level, c.progress), c.current);
    EXPECT_EQ(ProgressStore::IsUnlockableByAd(c.level, c.progress), c.adUnlockable);
    EXPECT_EQ(ProgressStore::IsPlayOnceOnly(c.level, c.progress), c.playOnce);
  }
}

TEST(ProgressStore, CashChangesAreReadModifyWriteOfTheStoredBalance) {
  auto store = KeyValueStore::OpenInMemory();
  store->SetInt(ProgressStore::kTotalCash, 100);
  EXPECT_EQ(ProgressStore::AddCash(*store, 1250), 1350);
  store->SetInt(ProgressStore::kTotalCash, 10);  // changed behind our back: nothing is cached
  // 10 - 5 gives 5; a balance remembered from the previous call would give 1345.
  EXPECT_EQ(ProgressStore::AddCash(*store, -5), 5);
}

// Signed overflow is undefined in C++, so sums must be formed in a wider type and clamped before
// they are stored. For example, 2147483000 + 3035 is 2147486035, which is 2388 over the maximum
// and is held there.
TEST(ProgressStore, CashAndCountersHoldAtThe32BitLimitsInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    const char* name;
    const char* key;
    int stored;
    // Takes the store as an argument, since each row runs on a store that does not exist until the
    // loop reaches it.
    std::function<void(KeyValueStore&)> change;
    int expected;
  };
  // The amount 1LL << 40 has 32 zero low bits, so narrowing it to int would add nothing and leave
  // 5. The purchase row shows that a sum within range is left exact.
  const Case cases[] = {
      {"a level's profit near the top", "TotalCash", 2147483000,
       [](KeyValueStore& s) { ProgressStore::AddCash(s, 3035); }, kMax},
      {"one more at the top", "TotalCash", kMax,
       [](KeyValueStore& s) { ProgressStore::AddCash(s, 1); }, kMax},
      {"an amount past 32 bits", "TotalCash", 5,
       [](KeyValueStore& s) { ProgressStore::AddCash(s, 1LL << 40); }, kMax},
      {"a price near the bottom", "TotalCash", -2147483000,
       [](KeyValueStore& s) { ProgressStore::AddCash(s, -5000); }, kMin},
      {"an ordinary purchase", "TotalCash", 12000,
       [](KeyValueStore& s) { ProgressStore::AddCash(s, -10000); }, 2000},
      {"the rating counter", "CountForRate", kMax,
       [](KeyValueStore& s) { ProgressStore::AddToCounter(s, "CountForRate", 1); }, kMax},
      {"completing the furthest level", "BusParkingLevels", kMax,
       [](KeyValueStore& s) {
         // The level equals the stored progress, so this counts as the furthest level and really
         // reaches the increment at the limit.
         ProgressStore::RecordLevelCompleted(s, Modes::BusParking, kMax, false);
       },
       kMax},
      {"an advertisement's unlock", "BusParkingLevels", kMax,
       [](KeyValueStore& s) { ProgressStore::UnlockNextLevel(s, Modes::BusParking); }, kMax},
  };
  for (const Case& c : cases) {
    // Rows share keys, so each gets a new store and no result leaks into the next.
    auto store = KeyValueStore::OpenInMemory();
    store->SetInt(c.key, c.stored);
    c.change(*store);
    EXPECT_EQ(store->GetInt(c.key), c.expected) << c.name;
  }
}

// The mode alone picks the manager scene, while the environment scene also depends on the time of
// day. A value outside the enum, such as 42, falls back to the city scenes.
TEST(GameScenes, ModeAndTimeOfDayPickTheLevelScenes) {
  struct Case {
    Modes mode;
    Cycle cycle;
    const char* modeScene;
    const char* envScene;
  };
  const Case cases[] = {
      {Modes::CityPickDrop, Cycle::Day, "PickDropEnvScenesManager", "CitySceneDay"},
      {Modes::CityFreeDrive, Cycle::Night, "PickDropEnvScenesManager", "CitySceneNight"},
      {Modes::OffroadPickDrop, Cycle::Day, "OffroadPickDropScenesManager", "OffroadSceneDay"},
      {Modes::OffroadFreeDrive, Cycle::Night, "OffroadPickDropScenesManager", "OffroadSceneNight"},
      {Modes::BusParking, Cycle::Day, "ParkingScenesManager", "ParkingSceneDay"},
      {Modes::SteeringOnlyParking, Cycle::Night, "ParkingScenesManager", "ParkingSceneNight"},
      {static_cast<Modes>(42), Cycle::Day, "PickDropEnvScenesManager", "CitySceneDay"},
  };
  for (const Case& c : cases) {
    // Compares characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(GameScenes::ModeManagerScene(c.mode), c.modeScene);
    EXPECT_STREQ(GameScenes::EnvironmentScene(c.mode, c.cycle), c.envScene);
  }
}

TEST(MainMenuManager, TheSelectionStartsAtItsInitialValuesAndNamesRoundTrip) {
  // The selection is static and outlives a test, so it is reset first rather than relying on what
  // ran before.
  MainMenuManager::ResetSelection();
  EXPECT_EQ(MainMenuManager::SelectedMode, Modes::CityPickDrop);
  EXPECT_EQ(MainMenuManager::SelectedWeather, UiWeatherSelection::Weather::Dry);
  EXPECT_EQ(MainMenuManager::SelectedDayNightCycle, Cycle::Day);
  EXPECT_EQ(MainMenuManager::LevelNo, 0);
  EXPECT_FALSE(MainMenuManager::IsPlayOnceLevel);
  // Relies on the modes being numbered from 0 without gaps up to kModeCount.
  for (int i = 0; i < UiModeSelection::kModeCount; ++i) {
    auto mode = static_cast<Modes>(i);
    EXPECT_EQ(UiModeSelection::FromName(UiModeSelection::Name(mode)), mode);
  }
  // Differs from a valid name only in the case of its first letter, so lookup must be
  // case-sensitive.
  EXPECT_FALSE(UiModeSelection::FromName("cityPickDrop"));
  EXPECT_EQ(UiWeatherSelection::WeatherFromName("Rainy"), UiWeatherSelection::Weather::Rainy);
  // An unknown name yields an empty result, not a default cycle.
  EXPECT_FALSE(UiWeatherSelection::CycleFromName("Dusk"));
}

}  // namespace
}  // namespace wh
