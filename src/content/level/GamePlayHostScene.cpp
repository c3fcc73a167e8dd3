#include "content/level/GamePlayHostScene.h"

#include "ambient/WendSpawnActivator.h"
#include "camera/LayValDriving.h"
#include "camera/Torv_Camera.h"
#include "content/audio/BusHornSource.h"
#include "content/audio/SoundManagerPrefab.h"
#include "content/autoplay/ParkingBot.h"
#include "content/camera/CameraRig.h"
#include "content/environment/WeatherLook.h"
#include "content/level/BusCollisionChecks.h"
#include "content/level/CollisionConsoleCommands.h"
#include "content/level/CrashPanelContinue.h"
#include "content/level/LevelCollisionLinks.h"
#include "content/level/LevelEndPanels.h"
#include "content/level/LevelHudPanels.h"
#include "content/level/LevelPanelStyle.h"
#include "content/level/LevelParkingLinks.h"
#include "content/level/LevelPromptPanels.h"
#include "content/level/LoadingScreenPanel.h"
#include "content/level/PickDropHudStrip.h"
#include "content/level/RewardMultiplierButton.h"
#include "content/parking/ParkingModeScene.h"
#include "content/ui/UiFactory.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/DrivingPanel.h"
#include "content/vehicles/GroundEdge.h"
#include "content/vehicles/VehicleTestTrackScene.h"
#include "content/world/EnvironmentScene.h"
#include "game/CompleteLevelPanelScript.h"
#include "game/DrivingModeGpManager.h"
#include "game/GamePlayManager.h"
#include "game/LoadingScreen.h"
#include "game/PickDropEnvScenesManager.h"
#include "platform/core/SceneBuild.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

using ui::Box;
using namespace level_style;

// A bus of the level, driven through the vehicle input.
Prefab DrivenBus(const std::string& name) {
  Prefab bus = BusPrefab(name);
  return Prefab(name, [bus] {
    GameObject* root = bus.Build();
    if (!root) return root;
    root->AddComponent<VehicleInput>();
    AddBusCollisionChecks(*root);
    AddBusHornSource(root);
    // Gathers the pavement nodes around the bus for the pedestrian spawner.
    root->AddComponent<WendSpawnActivator>();
    return root;
  });
}

void BuildFailPanels(GamePlayManager& manager, GameObject* canvas) {
  // The title at the top, the reason under it (the longest reason is 36 letters).
  GameObject* pre =
      Hidden(ui::MakeBoxPanel("PreLevelFail", canvas, At(0.5f, 0.5f, 0, 80, 1200, 260), kPanel));
  manager._preLevelFail = pre;
  manager._preLevelFailLabel =
      ui::MakeText("Label", pre, "", At(0.5f, 1.0f, 0, -30, 1100, 100), 72, kRed);
  manager._preLevelFailedDescription =
      ui::MakeText("Description", pre, "", At(0.5f, 0.0f, 0, 40, 1100, 70), 40);

  level_hud::BuildFailPanel(manager, canvas);
  GamePlayManager* m = &manager;

  GameObject* crash = Hidden(ui::MakeBoxPanel("CrashPanel", canvas, kModal, kPanel));
  manager.CrashPanel = crash;
  ui::MakeText("Label", crash, "YOUR BUS CRASHED", At(0.5f, 1.0f, 0, -60, 820, 100), 64, kRed);
  ui::MakeButton("NoContinueOnCrash", crash, "NO, THANKS", At(0.5f, 0.0f, 0, 90, 360, 100),
                 [m] { m->UIClick("NoContinueOnCrash"); });
  BuildCrashPanelContinue(crash);
}

void BuildLoadingScreen(GamePlayManager& manager, GameObject* canvas) {
  LoadingScreen* loading = BuildLoadingScreenPanel(
      canvas, {"LOADING LEVEL...", "PREPARING THE ROUTE...", "ALMOST THERE..."});
  manager._loadingScreen = loading->gameObject;
}

}  // namespace

void BuildGamePlayHostScene(Scene&) {
  BuildSoundManager();
  GameObject* root = GameObject::Create("GamePlayManager");
  auto* manager = root->AddComponent<GamePlayManager>();
  root->AddComponent<LevelCollisionLinks>();
  root->AddComponent<LevelParkingLinks>();
  RegisterCollisionConsoleCommands();
  RegisterCrashContinueCommands();
  RegisterParkingBotCommands();
  for (const std::string& bus : BusPrefabNames()) manager->_busPlayers.push_back(DrivenBus(bus));

  GameObject* canvas = ui::MakeCanvas("LevelCanvas");
  GameObject* hud = ui::MakePanel("HUD", canvas, Color::Clear());
  manager->_uiCanvas = hud;
  manager->_uiToHideOnTerminal.push_back(hud);
  DrivingPanel::Build(hud->transform);
  // The door button is pressed at the stops, where the driving HUD is hidden: it sits on the
  // canvas right above the HUD, still under every panel built after it. So does the fade that
  // covers the bus's jump to a stop's approach start, which the hidden HUD would otherwise keep
  // until it shows again, blacking out the drive away.
  if (Torv_MobileButtons* controls = DrivingPanel::Controls(hud)) {
    controls->BusDoorBtn->transform->SetParent(canvas->transform, false);
    controls->FadePanel->transform->SetParent(canvas->transform, false);
  }
  ui::MakeText("LevelInfo", hud,
               fmt::format("{} LEVEL {}", UiModeSelection::Title(MainMenuManager::SelectedMode),
                           MainMenuManager::LevelNo + 1),
               At(0.5f, 1.0f, 0, -50, 900, 60), 40);
  level_hud::BuildCashCounter(*manager, hud);
  level_hud::BuildRewardMultiplierButton(*manager, hud);
  level_hud::BuildHornAndMusicBars(*manager, hud);
  level_hud::BuildPauseButton(*manager, hud);
  level_hud::BuildPickDropHud(*manager, hud);
  level_hud::RegisterPickDropHudCommands();

  manager->_fadePanel = Hidden(ui::MakePanel("FadePanel", canvas, Color(0, 0, 0, 0.85f)));
  GameObject* pre = Hidden(ui::MakePanel("PreCompleteStuff", canvas, Color::Clear()));
  manager->_preCompleteStuff = pre;
  // Narrower than the level-complete panel, which shows over it.
  manager->_routeCompletedLabel = Hidden(ui::MakeText("RouteCompletedLabel", pre, "ROUTE COMPLETED",
                                                      At(0.5f, 0.5f, 0, 0, 1400, 160), 100, kGold)
                                             ->gameObject);
  manager->_parkingCompletedLabel =
      Hidden(ui::MakeText("ParkingCompletedLabel", pre, "PARKING COMPLETED",
                          At(0.5f, 0.5f, 0, 0, 1400, 160), 100, kGold)
                 ->gameObject);
  level_hud::BuildCompletePanel(*manager, canvas);
  BuildFailPanels(*manager, canvas);
  level_hud::BuildPausePanel(*manager, canvas);
  level_hud::BuildCommercialBreak(*manager, canvas);
  level_hud::BuildSafetyBanners(*manager, canvas);
  level_hud::BuildTutorial(*manager, hud);
  level_hud::BuildRewardHandler(canvas);
  BuildLoadingScreen(*manager, canvas);

  manager->drivingObjCamLay = BuildDrivingCamLayers(root->transform);
  GameObject* rig = BuildCameraRig();
  auto* camera = rig->GetComponent<Torv_Camera>();
  // The minimap's roads and markers are for its own camera only.
  if (auto* view = rig->GetComponentInChildren<Camera>(true)) {
    view->cullingMask &= ~(1u << Engine::Current().GetLayers().NameToLayer("Minimap"));
  }
  // The driving panel's view button takes the change-camera key.
  camera->changeCameraKey = Key::None;
  // The chase view stands far enough back to see a 12 m bus whole and the road past it, above
  // the driving panel's controls.
  camera->smoothFollow.distance = 17.0f;
  camera->smoothFollow.height = 6.0f;
  // The registry may belong to the scene this one replaces: set it once that has gone.
  SceneBuild::WhenActivated([camera] { Torv_SceneManager::Instance()->activeCamera = camera; });
}

void BuildDrivingModeManagerScene(Scene&) {
  // The world's parts (traffic, lights, minimap, walkers, levels) come with the environment
  // scene this manager adds.
  GameObject* manager = GameObject::Create("DrivingModeGpManager");
  manager->AddComponent<DrivingModeGpManager>();
  manager->AddComponent<PickDropEnvScenesManager>();
}

void RegisterGamePlayScenes(Engine& engine, WorldBuilder city, WorldBuilder offroad) {
  SceneManager& scenes = engine.Scenes();
  scenes.Register(GameScenes::kGamePlayScenesManager, BuildGamePlayHostScene);
  scenes.Register(GameScenes::kPickDropEnvScenesManager, BuildDrivingModeManagerScene);
  scenes.Register(GameScenes::kOffroadPickDropScenesManager, BuildDrivingModeManagerScene);
  RegisterParkingModeScenes(engine);
  RegisterEnvironmentScenes(engine, city, offroad);
}

}  // namespace wh
