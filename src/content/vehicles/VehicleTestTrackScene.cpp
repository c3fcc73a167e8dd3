// The vehicle test track scene and the scripted-run check of a bus's speed.
#include "content/vehicles/VehicleTestTrackScene.h"

#include <charconv>

#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/GroundEdge.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptRunner.h"
#include "platform/physics/BoxCollider.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {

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
      tile->transform->SetPosition({x + kTile * 0.5f, -0.5f, z + kTile * 0.5f});
      tile->AddComponent<BoxCollider>()->SetSize({kTile, 1.0f, kTile});
    }
  }
  return ground;
}

void BuildVehicleTestTrackScene(Scene&) {
  BuildFlatGround(-500.0f, 500.0f, -500.0f, 500.0f);
  BuildGroundEdge(nullptr, -500.0f, 500.0f, -500.0f, 500.0f);

  GameObject* registry = GameObject::Create("_TorvSceneManager");
  auto* manager = registry->AddComponent<Torv_SceneManager>();
  GameObject* bus = Engine::Current().Instantiate(BusPrefab("CityBus"), Vector3::Zero(), Quaternion::Identity());
  if (bus) manager->RegisterPlayer(bus->transform);
}

void RegisterVehicleScriptCommands(ScriptRunner& runner) {
  auto parse = [](const std::string& text, float& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
  };
  runner.AddCommand(
      "expect-speed", 3, 3, "expect-speed PATH MIN MAX  - the object's speed (m/s) lies within MIN..MAX",
      [parse](ScriptRunner& r, const ScriptRunner::Args& args) {
        GameObject* object = r.ResolvePath(args[0]);
        if (!object) return ScriptStep::Fail(fmt::format("expected an object at {}, found none", args[0]));
        const ScriptProbe probe = r.ProbeObject(*object);
        if (!probe.speed) return ScriptStep::Fail(fmt::format("expected a speed of {}, found none", args[0]));
        float lo = 0.0f, hi = 0.0f;
        parse(args[1], lo);
        parse(args[2], hi);
        if (*probe.speed < lo || *probe.speed > hi) {
          return ScriptStep::Fail(fmt::format("expected speed {}..{} m/s, found {:.3f}", lo, hi, *probe.speed));
        }
        return ScriptStep::Pass(fmt::format("speed {:.3f} m/s", *probe.speed));
      },
      [parse](const ScriptRunner&, const ScriptRunner::Args& args) -> std::string {
        float v = 0.0f;
        if (!parse(args[1], v) || !parse(args[2], v)) return "MIN and MAX must be numbers";
        return "";
      });
}

}  // namespace wh
