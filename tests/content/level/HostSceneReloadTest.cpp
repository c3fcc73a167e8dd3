// Reloading the level's host scene straight into another level, as the level's own buttons, a
// restart and the bots do, without the main menu in between: every level starts whole whatever
// the level before it left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "camera/Torv_Camera.h"
#include "content/level/GamePlayHostScene.h"
#include "content/parking/ParkingModeScene.h"
#include "content/world/parking/ParkingScenes.h"
#include "game/DrivingModeGpManager.h"
#include "game/GamePlayManager.h"
#include "parking/ParkingLevel.h"
#include "parking/ParkingModeGPManager.h"
#include "parking/ParkingSpot.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

using Modes = UiModeSelection::Modes;
using Cycle = UiWeatherSelection::DayNightCycle;
using Weather = UiWeatherSelection::Weather;

constexpr Modes kModes[] = {Modes::CityPickDrop,  Modes::OffroadPickDrop,
                            Modes::CityFreeDrive, Modes::OffroadFreeDrive,
                            Modes::BusParking,    Modes::SteeringOnlyParking};
constexpr int kModeCount = static_cast<int>(std::size(kModes));

// Game time a level gets to load and hand the bus over (the parking intro included), and the
// time the bus is then driven on full throttle.
constexpr double kStartSeconds = 6.0;
constexpr double kDriveSeconds = 2.0;
constexpr float kDrivenAtLeast = 2.0f;  // m
// The completion sequence runs 7.5 s of game time before the complete panel shows.
constexpr double kCompletePanelSeconds = 8.0;

struct LevelStart {
  Modes mode;
  int level;
  Cycle cycle;
  Weather weather;
};

std::string Describe(const LevelStart& start) {
  return fmt::format("{} level {} {} {}", UiModeSelection::Name(start.mode), start.level,
                     UiWeatherSelection::Name(start.cycle),
                     UiWeatherSelection::Name(start.weather));
}

// A walk over the modes in which every mode follows every mode (itself too) exactly once:
// 0, then for each mode m the pairs (m, m+1), (m, m+2), ... after m itself, and back to 0.
std::vector<Modes> EveryModeAfterEveryMode() {
  std::vector<Modes> walk;
  for (int m = 0; m < kModeCount; ++m) {
    walk.push_back(kModes[m]);
    for (int next = m + 1; next < kModeCount; ++next) {
      walk.push_back(kModes[m]);
      walk.push_back(kModes[next]);
    }
  }
  walk.push_back(kModes[0]);
  return walk;
}

class HostSceneReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    MainMenuManager::ResetSelection();
    RegisterGamePlayScenes(engine_);
    RegisterParkingScenes(engine_, AttachParkingModeToEnvironment);
  }
  void TearDown() override {
    MainMenuManager::ResetSelection();
    Log::SetConsoleEnabled(true);
  }

  static void Select(const LevelStart& start) {
    MainMenuManager::SelectedMode = start.mode;
    MainMenuManager::LevelNo = start.level;
    MainMenuManager::SelectedDayNightCycle = start.cycle;
    MainMenuManager::SelectedWeather = start.weather;
  }

  // The host scene replacing whatever is loaded, as a restart of the level asks for it.
  void Load(const LevelStart& start) {
    Select(start);
    engine_.Scenes().LoadSceneAsync(GameScenes::kGamePlayScenesManager);
    engine_.RunFor(kStartSeconds);
  }

  // The scenes of the game that are loaded, by name.
  std::set<std::string> LoadedSceneNames() {
    std::set<std::string> names;
    for (Scene* scene : engine_.Scenes().LoadedScenes()) {
      if (scene->BuildIndex() >= 0) names.insert(scene->Name());
    }
    return names;
  }

  // The level of `start` is running whole: its own scenes and no others, its level object, the
  // bus under the camera, and the bus drives off.
  void ExpectPlayable(const LevelStart& start) {
    SCOPED_TRACE(Describe(start));
    const std::set<std::string> expected = {GameScenes::kGamePlayScenesManager,
                                            GameScenes::ModeManagerScene(start.mode),
                                            GameScenes::EnvironmentScene(start.mode, start.cycle)};
    EXPECT_EQ(LoadedSceneNames(), expected);
    GamePlayManager* manager = GamePlayManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->_loadingScreen->ActiveSelf()) << "the level is still loading";
    EXPECT_FALSE(manager->IsLevelFinished());
    GameObject* bus = manager->GetActivePlayer();
    ASSERT_NE(bus, nullptr) << "no bus was created";
    EXPECT_TRUE(bus->ActiveInHierarchy());
    Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->activePlayerVehicle.Get(), bus->transform);
    ASSERT_NE(registry->activeCamera.Get(), nullptr);
    EXPECT_EQ(registry->activeCamera->orgTarget.Get(), bus->transform);
    // Heard from the player camera, not from the sound manager kept across loads, whose own
    // ears the last level's end panel switched on.
    auto* ears = registry->activeCamera->GetComponentInChildren<AudioListener>();
    ASSERT_NE(ears, nullptr);
    EXPECT_TRUE(ears->IsHeard()) << "the player camera is not heard";
    ExpectModeLevel(start);
    ExpectDrivesOff(*bus);
  }

  void ExpectModeLevel(const LevelStart& start) {
    if (UiModeSelection::IsParking(start.mode)) {
      ParkingModeGPManager* parking = ParkingModeGPManager::Instance();
      ASSERT_NE(parking, nullptr);
      EXPECT_EQ(DrivingModeGpManager::Instance(), nullptr);
      ParkingLevel* level = parking->ActiveLevel();
      ASSERT_NE(level, nullptr) << "no parking level";
      EXPECT_NE(level->GetComponentInChildren<ParkingSpot>(), nullptr) << "no parking spot";
      EXPECT_FALSE(parking->IsIntroRunning());
      return;
    }
    DrivingModeGpManager* driving = DrivingModeGpManager::Instance();
    ASSERT_NE(driving, nullptr);
    EXPECT_EQ(ParkingModeGPManager::Instance(), nullptr);
    EXPECT_EQ(driving->RequiredEnvSceneName(),
              GameScenes::EnvironmentScene(start.mode, start.cycle));
    if (UiModeSelection::IsPickDrop(start.mode)) {
      EXPECT_NE(driving->ActiveLevel(), nullptr) << "no pick-and-drop level";
    } else {
      EXPECT_EQ(driving->ActiveLevel(), nullptr);
    }
  }

  void ExpectDrivesOff(GameObject& bus) {
    auto* input = bus.GetComponent<VehicleInput>();
    ASSERT_NE(input, nullptr);
    const Vector3 from = bus.transform->Position();
    input->ApplyExternalBrakes(0.0f);
    input->ApplyExternalInput(0.0f, 1.0f, true);
    engine_.RunFor(kDriveSeconds);
    input->ApplyExternalInput(0.0f, 0.0f, false);
    EXPECT_GT(Vector3::Distance(from, bus.transform->Position()), kDrivenAtLeast)
        << "the bus is stuck";
  }

  Engine engine_;
};

TEST_F(HostSceneReloadTest, EveryModeStartsWholeStraightAfterEveryMode) {
  const std::vector<Modes> walk = EveryModeAfterEveryMode();
  std::set<std::pair<Modes, Modes>> pairs;
  for (size_t i = 1; i < walk.size(); ++i) pairs.insert({walk[i - 1], walk[i]});
  ASSERT_EQ(pairs.size(), static_cast<size_t>(kModeCount * kModeCount));

  for (size_t i = 0; i < walk.size(); ++i) {
    // Levels and conditions turn over too, so that day follows night and one level another.
    const LevelStart start{walk[i], static_cast<int>(i % 10), i % 2 ? Cycle::Night : Cycle::Day,
                           (i / 2) % 2 ? Weather::Rainy : Weather::Dry};
    SCOPED_TRACE(i == 0 ? std::string("first level")
                        : "after " + std::string(UiModeSelection::Name(walk[i - 1])));
    Load(start);
    ExpectPlayable(start);
    if (HasFatalFailure()) return;
    // What is kept across loads (the sound manager) is kept once, however many levels built it.
    std::vector<std::string> kept;
    for (GameObject* root : engine_.Scenes().KeptScene()->RootObjects()) kept.push_back(root->name);
    EXPECT_EQ(kept, std::vector<std::string>{"SoundManager"});
    // The next level is loaded over this one's end panel, the complete panel's clock stopped.
    if (i % 2) {
      GamePlayManager::Instance()->LevelCompleted();
      engine_.RunFor(kCompletePanelSeconds);
    } else {
      GamePlayManager::Instance()->LevelFailed(GamePlayManager::LevelFailedReason::OutOfFuel);
      engine_.RunFor(GamePlayManager::kFailPanelDelay + 0.5);
    }
  }
}

// A restart asked while the level is still loading (the mode's scene held back at 0.9 by the
// loading screen that goes with the host scene) still starts the next level.
TEST_F(HostSceneReloadTest, AReloadInTheMiddleOfLoadingStartsTheNextLevel) {
  for (const int frames : {1, 2, 3, 5, 8, 13, 20, 30, 45, 70, 100}) {
    SCOPED_TRACE(fmt::format("reloaded after {} frames", frames));
    Select({Modes::BusParking, 1, Cycle::Day, Weather::Dry});
    engine_.Scenes().LoadSceneAsync(GameScenes::kGamePlayScenesManager);
    engine_.RunFrames(frames);
    const LevelStart next{Modes::OffroadPickDrop, 2, Cycle::Night, Weather::Dry};
    Load(next);
    ExpectPlayable(next);
    if (HasFatalFailure()) return;
  }
}

// The end panels' own ways on reload the host scene from inside the level, the complete
// panel's with the clock stopped: the level that follows starts whole in every mode.
TEST_F(HostSceneReloadTest, RetryAndNextFromTheEndPanelsStartTheLevelWhole) {
  using Reason = GamePlayManager::LevelFailedReason;
  for (const Modes mode : kModes) {
    LevelStart start{mode, 3, Cycle::Night, Weather::Rainy};
    Load(start);
    ExpectPlayable(start);

    GamePlayManager::Instance()->LevelCompleted();
    engine_.RunFor(kCompletePanelSeconds);
    ASSERT_TRUE(GamePlayManager::Instance()->GetCompletePanelActiveState()) << Describe(start);
    GamePlayManager::Instance()->UIClick("Next");
    engine_.RunFor(kStartSeconds);
    ++start.level;
    ExpectPlayable(start);

    GamePlayManager::Instance()->LevelFailed(Reason::GotCrashed);
    engine_.RunFor(GamePlayManager::kFailPanelDelay + 0.5);
    ASSERT_TRUE(GamePlayManager::Instance()->_failPanel->ActiveSelf()) << Describe(start);
    GamePlayManager::Instance()->UIClick("Retry");
    engine_.RunFor(kStartSeconds);
    ExpectPlayable(start);

    GamePlayManager::Instance()->LevelCompleted();
    engine_.RunFor(kCompletePanelSeconds);
    GamePlayManager::Instance()->UIClick("Retry");
    engine_.RunFor(kStartSeconds);
    ExpectPlayable(start);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace wh
