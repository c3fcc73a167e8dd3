// The vehicle test track scene and the scripted-run check of a bus's speed.
#include "content/vehicles/VehicleTestTrackScene.h"

#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/GroundEdge.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberParsing.h"
#include "platform/core/ScriptRunner.h"
#include "platform/physics/BoxCollider.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VParticleEffects.h"

namespace wh {

// Tiles start at the minimum corner and are never cut, so an area that is not a multiple of 100 m
// is overshot: 0..250 gets three tiles and reaches 300. The tiles carry colliders only, no mesh.
GameObject* BuildFlatGround(float minX, float maxX, float minZ, float maxZ) {
  constexpr float kTile = 100.0f;
  constexpr int kGroundLayer = 12;
  GameObject* ground = GameObject::Create("Ground");
  ground->layer = kGroundLayer;
  int index = 0;
  for (float x = minX; x < maxX; x += kTile) {
    for (float z = minZ; z < maxZ; z += kTile) {
      GameObject* tile = GameObject::Create(fmt::format("Tile{}", index++), ground->transform);
      tile->layer = kGroundLayer;
      // The box is 1 m thick, so a centre at -0.5 puts its top at y = 0.
      tile->transform->SetPosition({x + kTile * 0.5f, -0.5f, z + kTile * 0.5f});
      tile->AddComponent<BoxCollider>()->SetSize({kTile, 1.0f, kTile});
    }
  }
  return ground;
}

void BuildVehicleTestTrackScene(Scene&) {
  BuildFlatGround(-500.0f, 500.0f, -500.0f, 500.0f);
  BuildGroundEdge(nullptr, -500.0f, 500.0f, -500.0f, 500.0f);

  // The registry is made before the bus, so it already exists while the bus is being instantiated.
  GameObject* registry = GameObject::Create("_TorvSceneManager");
  auto* manager = registry->AddComponent<Torv_SceneManager>();
  GameObject* bus =
      Engine::Current().Instantiate(BusPrefab("CityBus"), Vector3::Zero(), Quaternion::Identity());
  // Without the prefab the scene keeps its ground, walls and registry, but no player is
  // registered.
  if (!bus) return;
  manager->RegisterPlayer(bus->transform);
  manager->vParticle = bus->GetComponent<VParticleEffects>();
}

void RegisterVehicleScriptCommands(ScriptRunner& runner) {
  // The last lambda checks that MIN and MAX parse and are in order; the first relies on that, as
  // it dereferences both parsed values without a test.
  runner.AddCommand(
      "expect-speed", 3, 3,
      "expect-speed PATH MIN MAX  - the object's speed (m/s) lies within MIN..MAX",
      [](ScriptRunner& r, const ScriptRunner::Args& args) {
        GameObject* object = r.ResolvePath(args[0]);
        if (!object)
          return ScriptStep::Fail(fmt::format("expected an object at {}, found none", args[0]));
        const ScriptProbe probe = r.ProbeObject(*object);
        // An object that has no speed to probe fails the step instead of counting as standing
        // still.
        if (!probe.speed)
          return ScriptStep::Fail(fmt::format("expected a speed of {}, found none", args[0]));
        const float lo = *ParseFiniteFloat(args[1]);
        const float hi = *ParseFiniteFloat(args[2]);
        // Negating the whole range test makes a NaN speed fail as well. Both bounds are included:
        // 10 passes for 10..12.
        if (!(*probe.speed >= lo && *probe.speed <= hi)) {
          return ScriptStep::Fail(
              fmt::format("expected speed {}..{} m/s, found {:.3f}", lo, hi, *probe.speed));
        }
        return ScriptStep::Pass(fmt::format("speed {:.3f} m/s", *probe.speed));
      },
      [](const ScriptRunner&, const ScriptRunner::Args& args) -> std::string {
        const std::optional<float> lo = ParseFiniteFloat(args[1]);
        const std::optional<float> hi = ParseFiniteFloat(args[2]);
        if (!lo || !hi) return "MIN and MAX must be finite numbers";
        // Equal bounds are accepted and ask for exactly that speed.
        if (*lo > *hi) return fmt::format("MIN {} is above MAX {}", *lo, *hi);
        return "";
      });
}

}  // namespace wh
