#include "content/menu/MainMenuScene.h"

#include "content/audio/SoundManagerPrefab.h"
#include "content/environment/SkyLight.h"
#include "content/environment/WeatherLook.h"
#include "content/menu/MainMenuCanvas.h"
#include "content/menu/MenuCameraDrift.h"
#include "content/menu/MenuLevelCounts.h"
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
#include "vehicle/V_Audio.h"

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

// A kerbside terminal: road, kerb, platform, a shelter with posts, roof, back wall and bench,
// and the stop's sign; the bus stands in the kerb lane beside it, nose towards +z.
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
  Solid("Bench", t, MeshBuilder::Box({0.5f, 0.08f, 3.6f}), {0.55f, 0.35f, 0.2f},
        {5.9f, 0.65f, 0.0f});
  Solid("SignPole", t, MeshBuilder::Cylinder(0.05f, 3.0f, 12), {0.6f, 0.6f, 0.6f},
        {3.0f, 1.68f, 6.5f});
  Solid("Sign", t, MeshBuilder::Box({0.06f, 0.6f, 0.6f}), {1.0f, 0.74f, 0.21f}, {3.0f, 3.0f, 6.5f});
  // Trees along the verge behind the shelter, so the view is not a bare plane.
  for (int i = 0; i < 6; ++i) {
    const float z = -20.0f + 8.0f * static_cast<float>(i);
    Solid("Trunk", t, MeshBuilder::Cylinder(0.2f, 3.0f, 10), {0.4f, 0.28f, 0.16f},
          {11.0f, 1.5f, z});
    Solid("Crown", t, MeshBuilder::Sphere(1.8f, 14, 10), {0.2f, 0.45f + 0.03f * (i % 3), 0.2f},
          {11.0f, 4.0f, z});
  }
}

// The stored bus, parked in the kerb lane. Its body is held still and its engine is off: the
// menu has no driver, and its sound is the music and the panels' under the player's volumes
// (a bus's sounds go to the vehicle group, which no menu slider reaches).
void BuildPlayerBus(MainMenuFlow& menu, Transform* root) {
  GameObject* container = GameObject::Create("PlayerBuses", root);
  menu._playerBusesContainer = container;
  const std::vector<std::string> buses = BusPrefabNames();
  if (buses.empty()) return;
  int selected = Engine::Current().Store().GetInt(ProgressStore::kSelectedVehicle);
  if (selected < 0 || selected >= static_cast<int>(buses.size())) selected = 0;
  GameObject* bus = Engine::Current().Instantiate(BusPrefab(buses[static_cast<size_t>(selected)]),
                                                  {0.5f, 0.0f, 0.0f}, Quaternion::Identity());
  if (!bus) return;
  bus->transform->SetParent(container->transform, true);
  if (auto* body = bus->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
  if (auto* sounds = bus->GetComponent<V_Audio>()) sounds->SetEnabled(false);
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
  RenderWorld::Current().Settings() = WeatherLook(false, false);
  AddSkyLight(world->transform, false, 0.95f, {40.0f, -60.0f, 0.0f});
  BuildFlatGround(-50.0f, 50.0f, -50.0f, 50.0f)->transform->SetParent(world->transform, true);
  BuildTerminal(world->transform);
  BuildPlayerBus(*menu, world->transform);
  GameObject* cameraObject = GameObject::Create("MenuCamera", world->transform);
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 50.0f;
  camera->farClipPlane = 400.0f;
  cameraObject->AddComponent<MenuCameraDrift>();

  BuildMainMenuCanvas(*menu, MenuLevelCounts::FromContent());
}

}  // namespace wh
