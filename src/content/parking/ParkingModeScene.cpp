#include "content/parking/ParkingModeScene.h"

#include "content/environment/WeatherLook.h"
#include "content/level/LevelPanelStyle.h"
#include "content/ui/UiFactory.h"
#include "content/vehicles/GroundEdge.h"
#include "content/vehicles/VehicleTestTrackScene.h"
#include "parking/AnonObjParking.h"
#include "parking/ParkingModeGPManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Image.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

using namespace level_style;

// The logo fills round like a dial above the driving controls; the spot shows it while the
// bus stands aligned in P.
Image* BuildParkingLogo() {
  GameObject* canvas = ui::MakeCanvas("ParkingCanvas", 5);
  Image* logo = ui::MakeImage("ParkingLogo", canvas, At(0.5f, 0.5f, 0, 120, 220, 220),
                              Color(0.2f, 0.85f, 0.35f, 0.9f));
  logo->type = Image::Type::Filled;
  logo->fillMethod = Image::FillMethod::Radial360;
  ui::MakeText("P", logo->gameObject, "P", At(0.5f, 0.5f, 0, 0, 200, 200), 150);
  logo->gameObject->SetActive(false);
  return logo;
}

}  // namespace

void BuildParkingModeManagerSceneWith(const std::vector<ParkingLevelPlan>& levels) {
  GameObject* root = GameObject::Create("ParkingModeGPManager");
  auto* manager = root->AddComponent<ParkingModeGPManager>();
  for (const ParkingLevelPlan& plan : levels) manager->_levels.push_back(ParkingLevelPrefab(plan));
  manager->_parkingImg = BuildParkingLogo();
}

void BuildParkingModeManagerScene(Scene&) {
  BuildParkingModeManagerSceneWith(FixtureParkingLevels());
}

void BuildParkingStandInGround(Scene&) {
  const bool night =
      MainMenuManager::SelectedDayNightCycle == UiWeatherSelection::DayNightCycle::Night;
  const bool rainy = MainMenuManager::SelectedWeather == UiWeatherSelection::Weather::Rainy;
  RenderWorld::Current().Settings() = WeatherLook(night, rainy);
  GameObject* environment = GameObject::Create("ParkingGround");
  GameObject* sun = GameObject::Create(night ? "Moon" : "Sun", environment->transform);
  sun->transform->SetEulerAngles({50.0f, -30.0f, 0.0f});
  auto* light = sun->AddComponent<Light>();
  light->type = Light::Type::Directional;
  light->color = night ? Color(0.4f, 0.45f, 0.65f) : Color::White();
  light->intensity = night ? 0.35f : 0.9f;
  RenderWorld::Current().Settings().sun = light;
  GameObject* asphalt = GameObject::Create("Asphalt", environment->transform);
  asphalt->AddComponent<MeshFilter>()->mesh = MeshBuilder::Plane(200.0f, 200.0f, 1, 20.0f);
  asphalt->AddComponent<MeshRenderer>()->SetSharedMaterial(
      std::make_shared<Material>(Color(0.25f, 0.25f, 0.27f), "LotAsphalt"));
  BuildFlatGround(-100.0f, 100.0f, -100.0f, 100.0f)->transform->SetParent(environment->transform);
  BuildGroundEdge(environment->transform, -100.0f, 100.0f, -100.0f, 100.0f);
  GameObject::Create("AnonObjParking", environment->transform)->AddComponent<AnonObjParking>();
}

void RegisterParkingScenes(Engine& engine) {
  SceneManager& scenes = engine.Scenes();
  scenes.Register(GameScenes::kParkingScenesManager, BuildParkingModeManagerScene);
  scenes.Register(GameScenes::kParkingSceneDay, BuildParkingStandInGround);
  scenes.Register(GameScenes::kParkingSceneNight, BuildParkingStandInGround);
}

}  // namespace wh
