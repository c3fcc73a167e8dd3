/*
 * Builds the bus pages as scenes made in code. Registration stores one callback per scene, and
 * each callback runs Build with a bus name and a shot. Build sets the stage and the camera, then
 * either parks every bus in a row and returns, or parks one bus and places the camera by its
 * length. The buses face +z, so the front shots look from positive z and the rear shot from
 * negative z.
 */
#include "content/lookbook/BusLookBookScene.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "content/environment/SkyLight.h"
#include "content/vehicles/BusPrefabs.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "vehicle/VehicleProperties.h"

namespace wh {
namespace {

enum class Shot { Row, NightRow, Front, Side, Rear, Inside };

// Stands the door open once the scene runs (enabling the animator rests it closed first).
class DoorStandsOpen : public Behaviour {
 protected:
  void Start() override {
    if (auto* animator = GetComponent<Animator>()) animator->Play("Open", 0, 1.0f);
  }
};

void BuildStage(Transform* root, bool night) {
  // A reference into the current render world: the assignment below replaces all its settings, so
  // any finer change has to come after it.
  RenderSettings& settings = RenderWorld::Current().Settings();
  settings = night ? RenderSettings::NightLook() : RenderSettings::DayLook();
  AddSkyLight(root, night, 0.95f, {45.0f, -40.0f, 0.0f});
  GameObject* ground = GameObject::Create("Apron", root);
  ground->AddComponent<MeshFilter>()->mesh = MeshBuilder::Plane(200.0f, 200.0f);
  ground->AddComponent<MeshRenderer>()->SetSharedMaterial(
      std::make_shared<Material>(Color(0.42f, 0.43f, 0.45f), "Apron"));
}

// A parked bus: held still, its door standing open on the shots that show the door.
GameObject* Park(const std::string& bus, const Vector3& at, bool doorOpen) {
  GameObject* o = BuildBus(LoadBusSettings(bus));
  o->transform->SetPosition(at);
  // Kinematic, so gravity and contacts don't move the bus while the picture is taken.
  if (auto* body = o->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
  if (doorOpen) {
    // The animator is looked up on the child named "Door"; a bus without that child is parked as
    // it is.
    if (Transform* door = o->transform->Find("Door")) {
      door->gameObject->AddComponent<DoorStandsOpen>();
    }
  }
  return o;
}

// The two points must differ, as their difference is the direction of view.
void Aim(Transform* camera, const Vector3& from, const Vector3& at) {
  camera->SetPosition(from);
  camera->SetRotation(Quaternion::LookRotation(at - from));
}

void Build(const std::string& bus, Shot shot) {
  GameObject* root = GameObject::Create("BusLookBook");
  BuildStage(root->transform, shot == Shot::NightRow);
  GameObject* cameraObject = GameObject::Create("Main Camera", root->transform);
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 55.0f;
  camera->farClipPlane = 400.0f;
  Transform* eye = cameraObject->transform;
  // The row shots are registered without a bus name, so they must return before the settings of a
  // single bus are loaded below.
  if (shot == Shot::Row || shot == Shot::NightRow) {
    const std::vector<std::string> names = BusPrefabNames();
    for (size_t i = 0; i < names.size(); ++i) Park(names[i], {i * 5.0f, 0.0f, 0.0f}, false);
    // The middle of the row, half of the 5 m spacing per gap: four buses stand at x = 0, 5, 10 and
    // 15, and mid is 7.5.
    const float mid = (names.size() - 1) * 2.5f;
    Aim(eye, {mid + 13.0f, 4.0f, 19.0f}, {mid, 1.4f, 0.0f});
    return;
  }
  GameObject* o = Park(bus, Vector3::Zero(), shot == Shot::Side);
  const BusSettings s = LoadBusSettings(bus);
  const float l = s.length;
  switch (shot) {
    case Shot::Front:
      // The distance grows with the bus so that long ones still fit: at 12 m the camera stands at
      // z = 14, 8 m beyond the nose, and aims at z = 2.4.
      Aim(eye, {7.5f, 2.6f, l * 0.5f + 8.0f}, {0.0f, 1.5f, l * 0.2f});
      break;
    case Shot::Side:
      // Further back for longer buses, at 0.85 of the length plus 3 m: 13.2 m for a 12 m bus.
      Aim(eye, {l * 0.85f + 3.0f, 2.0f, 0.5f}, {0.0f, 1.5f, 0.5f});
      break;
    case Shot::Rear:
      Aim(eye, {-6.5f, 3.0f, -l * 0.5f - 8.0f}, {0.0f, 1.5f, -l * 0.2f});
      break;
    // Only Inside gets here, since both row shots have already returned.
    default: {
      // From the back of the aisle towards the cab, with the walls seen from inside.
      if (auto* properties = o->GetComponent<VehicleProperties>())
        properties->ApplyCamChangeSettings(2);
      Transform* view = o->transform->Find("Interior/DriverView");
      // A bus without a driver's view falls back to a point 2 m up and 0.4 of the length ahead: z
      // = 4.8 for a 12 m bus.
      const Vector3 at = view ? view->Position() : Vector3(0.0f, 2.0f, l * 0.4f);
      Aim(eye, {0.3f, at.y + 0.2f, -l * 0.5f + 0.8f}, at + Vector3(0.0f, -0.4f, 0.0f));
      camera->fieldOfView = 70.0f;
      // A close near plane, so seats and walls right beside the camera aren't cut away.
      camera->nearClipPlane = 0.05f;
      break;
    }
  }
}

}  // namespace

void RegisterBusLookBookScenes(Engine& engine) {
  SceneManager& scenes = engine.Scenes();
  scenes.Register(kBusLookBookSceneName, [](Scene&) { Build({}, Shot::Row); });
  scenes.Register(kBusLookBookNightSceneName, [](Scene&) { Build({}, Shot::NightRow); });
  const std::pair<const char*, Shot> shots[] = {
      {"Front", Shot::Front}, {"Side", Shot::Side}, {"Rear", Shot::Rear}, {"Inside", Shot::Inside}};
  // The bus names are read once, here: a bus added to the list later has no scenes until
  // registration runs again.
  for (const std::string& bus : BusPrefabNames()) {
    for (const auto& [name, shot] : shots) {
      // The callback runs long after this loop, so it holds copies of the name and the shot
      // instead of references to the loop's variables.
      scenes.Register(fmt::format("{}.{}.{}", kBusLookBookSceneName, bus, name),
                      [bus, shot = shot](Scene&) { Build(bus, shot); });
    }
  }
}

}  // namespace wh
