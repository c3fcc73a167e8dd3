#include "content/menu/MainMenuScene.h"

#include "content/audio/SoundManagerPrefab.h"
#include "content/environment/SkyLight.h"
#include "content/environment/WeatherLook.h"
#include "content/menu/GarageBay.h"
#include "content/menu/MainMenuCanvas.h"
#include "content/menu/MenuCameraDrift.h"
#include "content/menu/MenuLevelCounts.h"
#include "content/menu/MenuTerminalCrowd.h"
#include "content/menu/MenuTerminalLayout.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/BusSettings.h"
#include "content/vehicles/VehicleTestTrackScene.h"
#include "menu/MainMenuFlow.h"
#include "menu/MenuConsoleCommands.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/store/KeyValueStore.h"
#include "state/ProgressStore.h"
#include "state/UiWeatherSelection.h"
#include "transport/MenuTerminalCivilians.h"

namespace wh {
namespace {

GameObject* Solid(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                  const Color& color, const Vector3& position) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetLocalPosition(position);
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(color, name));
  return o;
}

// A kerbside terminal: road, kerb, platform, a shelter with posts, roof and back wall, and the
// stop's sign at the platform's edge; the bus stands in the kerb lane beside it, nose towards
// +z. The benches come with the terminal's crowd.
void BuildTerminal(Transform* root) {
  GameObject* terminal = GameObject::Create("MenuTerminal", root);
  Transform* t = terminal->transform;
  Solid("Road", t, MeshBuilder::Plane(60.0f, 120.0f, 1, 1.0f), {0.2f, 0.2f, 0.22f},
        {-4.0f, 0.0f, 0.0f});
  Solid("Verge", t, MeshBuilder::Plane(60.0f, 120.0f, 1, 1.0f), {0.3f, 0.5f, 0.25f},
        {34.0f, 0.0f, 0.0f});
  Solid("Kerb", t, MeshBuilder::Box({0.3f, 0.18f, 60.0f}), {0.7f, 0.7f, 0.68f},
        {2.15f, 0.09f, 0.0f});
  Solid("Platform", t, MeshBuilder::Box({5.0f, 0.18f, 60.0f}), {0.55f, 0.55f, 0.53f},
        {4.8f, 0.09f, 0.0f});
  Solid("LaneLine", t, MeshBuilder::Box({0.15f, 0.01f, 60.0f}), {0.9f, 0.9f, 0.85f},
        {-2.0f, 0.005f, 0.0f});
  const Color frame{0.2f, 0.32f, 0.5f};
  for (float z : {-3.0f, 3.0f}) {
    for (float x : {4.0f, 6.4f}) {
      Solid("Post", t, MeshBuilder::Box({0.1f, 2.6f, 0.1f}), frame, {x, 1.48f, z});
    }
  }
  Solid("Roof", t, MeshBuilder::Box({3.0f, 0.12f, 6.8f}), frame, {5.2f, 2.84f, 0.0f});
  Solid("BackWall", t, MeshBuilder::Box({0.05f, 1.9f, 6.0f}), {0.65f, 0.8f, 0.9f},
        {6.4f, 1.2f, 0.0f});
  Solid("SignPole", t, MeshBuilder::Cylinder(0.05f, 3.0f, 12), {0.6f, 0.6f, 0.6f},
        {2.42f, 1.68f, 6.5f});
  Solid("Sign", t, MeshBuilder::Box({0.06f, 0.6f, 0.6f}), {1.0f, 0.74f, 0.21f},
        {2.42f, 3.0f, 6.5f});
  // Trees along the verge behind the shelter, so the view is not a bare plane.
  for (int i = 0; i < 6; ++i) {
    const float z = -20.0f + 8.0f * static_cast<float>(i);
    Solid("Trunk", t, MeshBuilder::Cylinder(0.2f, 3.0f, 10), {0.4f, 0.28f, 0.16f},
          {11.0f, 1.5f, z});
    Solid("Crown", t, MeshBuilder::Sphere(1.8f, 14, 10), {0.2f, 0.45f + 0.03f * (i % 3), 0.2f},
          {11.0f, 4.0f, z});
  }
}

}  // namespace

void BuildMainMenuScene(Scene&) {
  // The manager writes the defaults again when it starts; the bus shown and the garage's count
  // of buses owned are read while the scene is built, before that.
  ProgressStore::WriteFirstStartDefaults(Engine::Current().Store());
  BuildSoundManager();
  GameObject* root = GameObject::Create("MainMenu");
  auto* menu = root->AddComponent<MainMenuFlow>();
  RegisterMenuConsoleCommands();

  GameObject* world = GameObject::Create("MenuScenery", root->transform);
  const bool night =
      MainMenuManager::SelectedDayNightCycle == UiWeatherSelection::DayNightCycle::Night;
  RenderWorld::Current().Settings() = WeatherLook(night, false);
  AddSkyLight(world->transform, night, 0.95f, {40.0f, -60.0f, 0.0f});
  BuildFlatGround(-50.0f, 50.0f, -50.0f, 50.0f)->transform->SetParent(world->transform, true);
  BuildTerminal(world->transform);
  MenuTerminalLayout::BuildLamps(world->transform, night);
  menu->_menuTerminalCivilians = BuildMenuTerminalCrowd(world->transform);
  BuildGarageBay(*menu, world->transform);
  GameObject* cameraObject = GameObject::Create("MenuCamera", world->transform);
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 50.0f;
  camera->farClipPlane = 400.0f;
  cameraObject->AddComponent<MenuCameraDrift>();

  BuildMainMenuCanvas(*menu, MenuLevelCounts::FromContent());
}

}  // namespace wh
