/*
 * Sets up the parking modes in two stages. The manager scene creates the parking manager with its
 * logo, warning camera and see-through material. The environment scene's hook later finds that
 * manager through its instance and gives it the level templates of the selected mode, so the
 * manager scene has to be built first for the levels to arrive.
 */
#include "content/parking/ParkingModeScene.h"

#include "content/camera/CollisionWarningCam.h"
#include "content/camera/SeeThroughLook.h"
#include "content/level/LevelPanelStyle.h"
#include "content/parking/ParkingLevelPrefab.h"
#include "content/ui/UiFactory.h"
#include "content/world/parking/ParkingScenes.h"
#include "parking/AnonObjParking.h"
#include "parking/ParkingModeGPManager.h"
#include "platform/core/Engine.h"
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
  // Hidden from the start, so that the logo does not show before the bus is parked.
  logo->gameObject->SetActive(false);
  return logo;
}

}  // namespace

void BuildParkingModeManagerScene(Scene&) {
  GameObject* root = GameObject::Create("ParkingModeGPManager");
  auto* manager = root->AddComponent<ParkingModeGPManager>();
  manager->_parkingImg = BuildParkingLogo();
  manager->_collisionWarningCamPrefab = CollisionWarningCamPrefab();
  manager->_transMat = SeeThroughMaterial();
  manager->_layerMaskForCamObjectTransparency = SeeThroughLayerMask();
}

void AttachParkingModeToEnvironment(ParkingEnvironment& environment) {
  auto* anon = GameObject::Create("AnonObjParking", environment.root->transform)
                   ->AddComponent<AnonObjParking>();
  // The start-up object is added even when the hook returns early below.
  anon->_obj = environment.grounds;
  ParkingModeGPManager* manager = ParkingModeGPManager::Instance();
  // Without a running manager or a map there is nothing to hand over, and the manager's levels
  // stay as they are.
  if (!manager || !environment.map) return;
  manager->_levels = ParkingLevelPrefabs(environment.map->Levels(MainMenuManager::SelectedMode));
}

void RegisterParkingModeScenes(Engine& engine) {
  engine.Scenes().Register(GameScenes::kParkingScenesManager, BuildParkingModeManagerScene);
}

}  // namespace wh
