#include "content/level/GamePlayHostScene.h"

#include "camera/LayValDriving.h"
#include "camera/Torv_Camera.h"
#include "content/camera/CameraRig.h"
#include "content/environment/WeatherLook.h"
#include "content/level/BusCollisionChecks.h"
#include "content/level/CollisionConsoleCommands.h"
#include "content/level/LevelCollisionLinks.h"
#include "content/level/LevelEndPanels.h"
#include "content/level/LevelHudPanels.h"
#include "content/level/LevelPanelStyle.h"
#include "content/level/LevelPromptPanels.h"
#include "content/level/LoadingScreenPanel.h"
#include "content/level/PickDropHudStrip.h"
#include "content/level/ProvisionalModeManager.h"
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

GameObject* Solid(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh, Color color,
                  const Vector3& localPosition) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetLocalPosition(localPosition);
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(color, name));
  return o;
}

// A bus of the level, driven through the vehicle input.
Prefab DrivenBus(const std::string& name) {
  Prefab bus = BusPrefab(name);
  return Prefab(name, [bus] {
    GameObject* root = bus.Build();
    if (!root) return root;
    root->AddComponent<VehicleInput>();
    AddBusCollisionChecks(*root);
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
}

void BuildLoadingScreen(GamePlayManager& manager, GameObject* canvas) {
  LoadingScreen* loading = BuildLoadingScreenPanel(
      canvas, {"LOADING LEVEL...", "PREPARING THE ROUTE...", "ALMOST THERE..."});
  manager._loadingScreen = loading->gameObject;
}

}  // namespace

void BuildGamePlayHostScene(Scene&) {
  GameObject* root = GameObject::Create("GamePlayManager");
  auto* manager = root->AddComponent<GamePlayManager>();
  root->AddComponent<LevelCollisionLinks>();
  RegisterCollisionConsoleCommands();
  for (const std::string& bus : BusPrefabNames()) manager->_busPlayers.push_back(DrivenBus(bus));

  GameObject* canvas = ui::MakeCanvas("LevelCanvas");
  GameObject* hud = ui::MakePanel("HUD", canvas, Color::Clear());
  manager->_uiCanvas = hud;
  manager->_uiToHideOnTerminal.push_back(hud);
  DrivingPanel::Build(hud->transform);
  // The door button is pressed at the stops, where the driving HUD is hidden: it sits on the
  // canvas right above the HUD, still under every panel built after it.
  if (Torv_MobileButtons* controls = DrivingPanel::Controls(hud)) {
    controls->BusDoorBtn->transform->SetParent(canvas->transform, false);
  }
  ui::MakeText("LevelInfo", hud,
               fmt::format("{} LEVEL {}", UiModeSelection::Name(MainMenuManager::SelectedMode),
                           MainMenuManager::LevelNo + 1),
               At(0.5f, 1.0f, 0, -50, 900, 60), 40);
  level_hud::BuildCashCounter(*manager, hud);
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

void BuildProvisionalModeManagerScene(Scene&) {
  GameObject::Create("ModeManager")->AddComponent<ProvisionalModeManager>();
  // A stand-in environment: the chosen time of day and weather, ground for the bus to stand on,
  // and a few blocks along the road to see the camera views against.
  const bool night =
      MainMenuManager::SelectedDayNightCycle == UiWeatherSelection::DayNightCycle::Night;
  const bool rainy = MainMenuManager::SelectedWeather == UiWeatherSelection::Weather::Rainy;
  RenderWorld::Current().Settings() = WeatherLook(night, rainy);
  GameObject* environment = GameObject::Create("ProvisionalEnvironment");
  GameObject* sun = GameObject::Create(night ? "Moon" : "Sun", environment->transform);
  sun->transform->SetEulerAngles({50.0f, -30.0f, 0.0f});
  auto* light = sun->AddComponent<Light>();
  light->type = Light::Type::Directional;
  light->color = night ? Color(0.4f, 0.45f, 0.65f) : Color::White();
  light->intensity = night ? 0.3f : 0.9f;
  RenderWorld::Current().Settings().sun = light;
  Solid("Grass", environment->transform, MeshBuilder::Plane(400.0f, 400.0f, 1, 40.0f),
        {0.32f, 0.56f, 0.24f}, Vector3::Zero());
  // Colliders of 100 m tiles: wheel rays against one box hundreds of metres wide miss now and then.
  BuildFlatGround(-200.0f, 200.0f, -200.0f, 200.0f)->transform->SetParent(environment->transform);
  BuildGroundEdge(environment->transform, -200.0f, 200.0f, -200.0f, 200.0f);
  Solid("Road", environment->transform, MeshBuilder::Box({8.0f, 0.02f, 400.0f}),
        {0.22f, 0.22f, 0.24f}, {0.0f, 0.01f, 0.0f});
  for (int i = 0; i < 10; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    GameObject* block = Solid(
        "Block", environment->transform, MeshBuilder::Box({6.0f, 4.0f + 2.0f * (i % 3), 6.0f}),
        {0.55f, 0.5f, 0.6f}, {side * 12.0f, 2.0f + (i % 3), -40.0f + i * 12.0f});
    block->layer = 17;  // "Building"
    block->AddComponent<BoxCollider>()->SetSize({6.0f, 4.0f + 2.0f * (i % 3), 6.0f});
  }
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
  scenes.Register(GameScenes::kParkingScenesManager, BuildProvisionalModeManagerScene);
  RegisterEnvironmentScenes(engine, city, offroad);
}

}  // namespace wh
