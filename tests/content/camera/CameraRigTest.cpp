// The camera rig in the gameplay host scene: the level manager points it at the spawned bus,
// wakes it, gives its camera the driving table of per-layer distances, seats its interior views
// in the bus, and switches it off when the level ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/LayValDriving.h"
#include "camera/SingLay.h"
#include "camera/Torv_Camera.h"
#include "content/camera/CameraRig.h"
#include "content/level/GamePlayHostScene.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"
#include "support/TempDir.h"

namespace wh {
namespace {

// Runs the camera rig inside a fully loaded gameplay host scene. The fixture loads that scene,
// gives the level two simulated seconds to spawn its bus, and keeps the rig it finds. The fixture
// tests then act through the GamePlayManager singleton or the rig itself and advance the engine so
// the effects can show. The selected mode is static state shared between tests, so it is reset
// before the scene loads and again afterwards. The last test needs no scene and builds the layer
// table straight from a temporary content folder.
class CameraRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainMenuManager::ResetSelection();
    RegisterGamePlayScenes(engine);
    engine.Scenes().LoadSceneNow("GamePlayScenesManager");
    engine.RunFor(2.0);
    GameObject* rigObject = GameObject::Find("CameraRig");
    // A fatal assertion in SetUp makes gtest skip the test body, so the tests can use the rig
    // without checking it.
    ASSERT_NE(rigObject, nullptr);
    rig = rigObject->GetComponent<Torv_Camera>();
    ASSERT_NE(rig, nullptr);
  }
  void TearDown() override { MainMenuManager::ResetSelection(); }

  // Built before SetUp and destroyed after TearDown, so the scene outlives each test body; the rig
  // pointer below owns nothing.
  Engine engine;
  Torv_Camera* rig = nullptr;
};

TEST_F(CameraRigTest, TheSpawnedBusWakesTheRigWithTheDrivingCullDistances) {
  GamePlayManager* manager = GamePlayManager::Instance();
  ASSERT_NE(manager, nullptr);
  GameObject* bus = manager->GetActivePlayer();
  ASSERT_NE(bus, nullptr);
  EXPECT_TRUE(bus->ActiveSelf());
  EXPECT_TRUE(rig->gameObject->ActiveSelf());
  EXPECT_EQ(rig->orgTarget.Get(), bus->transform);
  EXPECT_EQ(rig->mode, Torv_Camera::Mode::SmoothFollow);
  // Behind the bus, looking its way.
  EXPECT_LT(rig->transform->Position().z, bus->transform->Position().z - 8.0f);

  // The Camera sits on the rig's first child, not on the rig, so this depends on child order.
  GameObject* cameraObject = rig->transform->GetChild(0)->gameObject;
  auto* camera = cameraObject->GetComponent<Camera>();
  ASSERT_NE(cameraObject->GetComponent<SingLay>(), nullptr);
  const Layers& layers = engine.GetLayers();
  // Distances are indexed by layer number, hence the lookup by name. Human is cut at 120, while
  // Default reaches the far plane at 1000.
  EXPECT_FLOAT_EQ(camera->layerCullDistances[static_cast<size_t>(layers.NameToLayer("Human"))],
                  120.0f);
  EXPECT_FLOAT_EQ(camera->layerCullDistances[static_cast<size_t>(layers.NameToLayer("Default"))],
                  1000.0f);
  EXPECT_FLOAT_EQ(camera->farClipPlane, 1000.0f);
}

TEST_F(CameraRigTest, TheInteriorViewsSitAtTheDriversSeatAndInTheAisleWithTheInnerWallsShown) {
  GameObject* bus = GamePlayManager::Instance()->GetActivePlayer();
  ASSERT_NE(bus, nullptr);
  const std::pair<Torv_Camera::Mode, const char*> views[] = {
      {Torv_Camera::Mode::AttachTo, "Interior/DriverView"},
      {Torv_Camera::Mode::AttachTo2nd, "Interior/DriverView2nd"}};
  for (const auto& [mode, node] : views) {
    rig->SetCameraToMode(mode);
    engine.RunFor(0.2);
    Transform* seat = bus->transform->Find(node);
    ASSERT_NE(seat, nullptr) << node;
    EXPECT_LT((rig->transform->Position() - seat->Position()).Magnitude(), 0.01f) << node;
    EXPECT_TRUE(bus->transform->Find("Interior/Shell")->gameObject->ActiveSelf()) << node;
    EXPECT_FALSE(bus->transform->Find("Model/Lamps")->gameObject->ActiveSelf()) << node;
  }
  // Going back outside must undo both switches: the shell hides again and the lamps return.
  rig->SetCameraToMode(Torv_Camera::Mode::SmoothFollow);
  engine.RunFor(0.2);
  EXPECT_FALSE(bus->transform->Find("Interior/Shell")->gameObject->ActiveSelf());
  EXPECT_TRUE(bus->transform->Find("Model/Lamps")->gameObject->ActiveSelf());
  // The rig aims at the bus's own camera nodes.
  EXPECT_EQ(rig->target.Get(), bus->transform->Find("CamTarget"));
  EXPECT_EQ(rig->targetY.Get(), bus->transform->Find("CamTargetY"));
}

TEST_F(CameraRigTest, FailingTheLevelSwitchesTheCameraOffWithTheFailPanel) {
  GamePlayManager::Instance()->LevelFailed(GamePlayManager::LevelFailedReason::OutOfFuel);
  engine.RunFor(4.0);
  // Still on after 4 s and off by 5.5 s, so the switch-off has to fall between those two moments.
  EXPECT_TRUE(rig->gameObject->ActiveSelf());
  engine.RunFor(1.5);
  EXPECT_FALSE(rig->gameObject->ActiveSelf());
}

TEST_F(CameraRigTest, RetryDarkensTheCameraAndLoadsTheHostModeAndEnvironmentScenesAgain) {
  std::vector<std::string> loaded;
  // Added after SetUp has loaded the level, so the list holds only what Retry loads.
  engine.Scenes().AddSceneLoadedListener(
      [&](Scene* scene, LoadSceneMode) { loaded.push_back(scene->Name()); });
  // Retry destroys both objects; a Ref then tests false, where a raw pointer would dangle.
  Ref<GamePlayManager> before = GamePlayManager::Instance();
  Ref<Torv_Camera> oldRig = rig;
  before->UIClick("Retry");
  engine.RunFrame();
  ASSERT_TRUE(oldRig) << "the old level stays until the new host scene takes its place";
  EXPECT_FALSE(oldRig->gameObject->ActiveSelf());
  engine.RunFor(3.0);
  EXPECT_FALSE(before);
  const auto mode = MainMenuManager::SelectedMode;
  // Compares the whole list, so a wrong order or a scene loaded twice fails too.
  EXPECT_EQ(loaded,
            (std::vector<std::string>{
                "GamePlayScenesManager", GameScenes::ModeManagerScene(mode),
                GameScenes::EnvironmentScene(mode, MainMenuManager::SelectedDayNightCycle)}));
  ASSERT_NE(GamePlayManager::Instance(), nullptr);
  EXPECT_NE(GamePlayManager::Instance()->GetActivePlayer(), nullptr) << "the level is ready again";
}

TEST(DrivingCamLayers, BadEntriesAreNamedAndSkippedAndAMissingFileLeavesTheDefaults) {
  test::TempDir content;
  // One good entry and three bad ones: an unknown layer, a negative distance and a text.
  test::WriteFile(content / "camera/driving-layers.json",
                  R"({"layers": {"Human": 90, "Tree": 50, "Prop": -3, "Traffic": "far"}})");
  EngineOptions options;
  options.contentDir = content.Path();
  Engine engine(options);
  LogCapture log;
  LayValDriving* holder = BuildDrivingCamLayers();
  ASSERT_EQ(holder->LayInfoArray.size(), 32u);
  // The good entry still applies beside the rejected ones: slot 9 holds 90 and drops its default
  // flag.
  EXPECT_FALSE(holder->LayInfoArray[9].UseDefaultCullDistance);
  EXPECT_FLOAT_EQ(holder->LayInfoArray[9].CullDistance, 90.0f);
  EXPECT_TRUE(log.Contains("no layer named \"Tree\""));
  EXPECT_TRUE(log.Contains("\"Prop\" is -3, outside"));
  EXPECT_TRUE(log.Contains("\"Traffic\" must be a number, found a text \"far\""));
  EXPECT_TRUE(holder->LayInfoArray[18].UseDefaultCullDistance);
  EXPECT_TRUE(holder->LayInfoArray[10].UseDefaultCullDistance);

  // The same engine builds again without the file. All slots must be back on defaults, including
  // slot 9, so the earlier 90 may not carry over.
  std::filesystem::remove(content / "camera/driving-layers.json");
  LayValDriving* fallback = BuildDrivingCamLayers();
  EXPECT_TRUE(log.Contains("Per-layer draw distances not loaded"));
  for (const auto& info : fallback->LayInfoArray) EXPECT_TRUE(info.UseDefaultCullDistance);
}

}  // namespace
}  // namespace wh
