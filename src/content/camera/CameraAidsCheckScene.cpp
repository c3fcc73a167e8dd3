/*
 * Builds the yard in code: light, ground, wall and cone, then the camera rig, the driving panel
 * and the level objects. No bus is placed here; the manager only gets its prefab, and the
 * controller's Start asks for the spawn. That Start finds the rig through Torv_SceneManager, so
 * the rig has to be registered by then. The wall's layer ties the parts together: it is taken out
 * of the rig's collision mask but belongs to the see-through mask.
 */
#include "content/camera/CameraAidsCheckScene.h"

#include "camera/Torv_Camera.h"
#include "content/camera/CameraAidsCheckController.h"
#include "content/camera/CameraRig.h"
#include "content/camera/SeeThroughLook.h"
#include "content/environment/SkyLight.h"
#include "content/environment/WeatherLook.h"
#include "content/proving/ProvingBus.h"
#include "content/ui/UiFactory.h"
#include "content/vehicles/DrivingPanel.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

// The bus stands at the origin facing +z; the chase camera stands 17 m behind it.
constexpr float kChaseDistance = 17.0f;
// The wall is 0.4 m thick, so it fills z from -11.7 to -11.3: ahead of the camera at -17 and
// behind the cone, whose 0.3 m radius spans -8.8 to -8.2.
constexpr float kWallZ = -11.5f;
constexpr float kConeZ = -8.5f;

// Gives the object its looks only; whoever needs it solid adds the collider. `at` is the middle of
// the mesh, so a standing shape is raised by half its height.
GameObject* Solid(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                  const Color& color, const Vector3& at) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetPosition(at);
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(color, name));
  return o;
}

void BuildYard(Transform* root) {
  GameObject* ground = Solid("Ground", root, MeshBuilder::Plane(80.0f, 80.0f),
                             Color(0.3f, 0.3f, 0.32f), Vector3::Zero());
  auto* floor = ground->AddComponent<BoxCollider>();
  // One metre thick and centred half a metre down, which puts the top face at y = 0, level with
  // the drawn plane.
  floor->SetCenter({0.0f, -0.5f, 0.0f});
  floor->SetSize({80.0f, 1.0f, 80.0f});

  // On the layer the chase camera's pull-in looks past, so it stays between the camera and the
  // bus, where the see-through cast finds it.
  const Vector3 wallSize{8.0f, 7.5f, 0.4f};
  GameObject* wall = Solid("Wall", root, MeshBuilder::Box(wallSize), Color(0.62f, 0.5f, 0.42f),
                           {0.0f, wallSize.y * 0.5f, kWallZ});
  wall->layer = Engine::Current().GetLayers().NameToLayer("AvoidCamCol");
  wall->AddComponent<BoxCollider>()->SetSize(wallSize);

  GameObject* cone = Solid("Cone", root, MeshBuilder::Cylinder(0.3f, 0.8f, 16),
                           Color(1.0f, 0.42f, 0.05f), {0.8f, 0.4f, kConeZ});
  auto* capsule = cone->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.3f);
  capsule->SetHeight(0.8f);
}

}  // namespace

void BuildCameraAidsCheckScene(Scene&) {
  RenderWorld::Current().Settings() = WeatherLook(false, false);
  GameObject* root = GameObject::Create("CameraAidsCheck");
  AddSkyLight(root->transform, false);
  BuildYard(root->transform);

  GameObject* rigObject = BuildCameraRig();
  auto* rig = rigObject->GetComponent<Torv_Camera>();
  rig->changeCameraKey = Key::None;
  rig->smoothFollow.distance = kChaseDistance;
  rig->smoothFollow.height = 6.0f;
  // With the wall's layer still in the mask, the pull-in would bring the camera to the near side
  // of the wall, and nothing would be left to turn see-through.
  rig->collisionMask &= ~(1u << Engine::Current().GetLayers().NameToLayer("AvoidCamCol"));
  // The controller looks the rig up here and gives up without it.
  Torv_SceneManager::Instance()->activeCamera = rig;

  GameObject* canvas = ui::MakeCanvas("CameraAidsHUD", 0);
  DrivingPanel::Build(canvas->transform);

  GameObject* overview = GameObject::Create("Overview", root->transform);
  overview->transform->SetPosition({-22.0f, 16.0f, 18.0f});
  overview->transform->LookAt(Vector3::Zero());

  GameObject* levelObject = GameObject::Create("GamePlayManager");
  auto* manager = levelObject->AddComponent<GamePlayManager>();
  manager->_busPlayers.push_back(ProvingBus::MakePrefab());
  auto* controller = root->AddComponent<CameraAidsCheckController>();
  // Start reads these three fields, so they must be filled before it runs.
  controller->overview = overview->transform;
  controller->seeThrough = SeeThroughMaterial();
  controller->seeThroughLayers = SeeThroughLayerMask();
}

}  // namespace wh
