/*
 * Adds console commands that set up and check collisions between the player's bus and knockable
 * props. Two of them move the bus: one sends it rolling at the nearest prop, the other puts it at
 * rest on a distant start. The third counts the loose copies that knocks have left and fails
 * outside a given range, so a script can roll the bus, wait and then check the count. Objects are
 * looked up afresh on each call, and a missing bus, prop or start gives a failed result with a
 * message.
 */
#include "content/level/CollisionConsoleCommands.h"

#include <fmt/format.h>

#include <functional>
#include <optional>

#include "parking/CollisionChecker.h"
#include "parking/DestroyObstacle.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberParsing.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {

namespace {

// Visits parents before their children in all loaded scenes. The walk does not skip inactive
// objects, so visitors test for that themselves.
void ForEachObject(const std::function<void(GameObject&)>& visit) {
  std::function<void(Transform*)> walk = [&](Transform* t) {
    visit(*t->gameObject);
    for (Transform* child : t->Children()) walk(child);
  };
  for (Scene* scene : Engine::Current().Scenes().LoadedScenes()) {
    for (GameObject* root : scene->RootObjects()) walk(root->transform);
  }
}

// Distance is measured in three dimensions. On a tie the prop visited first wins, and the result
// is null when no active prop exists.
GameObject* NearestProp(const Vector3& from) {
  GameObject* nearest = nullptr;
  float best = 0.0f;
  ForEachObject([&](GameObject& o) {
    if (!o.ActiveInHierarchy() || !o.CompareTag(CollisionChecker::kDestructableTag)) return;
    const float d = Vector3::Distance(o.transform->Position(), from);
    if (!nearest || d < best) nearest = &o, best = d;
  });
  return nearest;
}

// "collisions.roll-into-prop DISTANCE SPEED": the bus stands DISTANCE m before the nearest
// prop, facing it, and rolls towards it at SPEED m/s.
ConsoleResult RollIntoProp(const std::vector<std::string>& args) {
  constexpr const char* kUsage = "collisions.roll-into-prop: give DISTANCE and SPEED as numbers";
  // The count is tested before an argument is read, so a wrong number of arguments ends in the
  // same usage message as a bad number.
  const std::optional<float> distance = args.size() == 2 ? ParseFiniteFloat(args[0]) : std::nullopt;
  const std::optional<float> speed = args.size() == 2 ? ParseFiniteFloat(args[1]) : std::nullopt;
  if (!distance || !speed) return {false, kUsage};
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
  if (!bus) return {false, "collisions.roll-into-prop: no bus"};
  GameObject* prop = NearestProp(bus->Position());
  if (!prop) return {false, "collisions.roll-into-prop: no prop in the scene"};
  Vector3 towards = prop->transform->Position() - bus->Position();
  towards.y = 0.0f;
  // The limit is on the squared length, so it means 1 cm. A bus standing that close to the prop's
  // centre gives no usable direction, and its own heading is taken instead.
  if (towards.SqrMagnitude() < 1e-4f) towards = bus->Forward();
  towards = towards.Normalized();
  const Vector3 target = prop->transform->Position();
  // Steps back from the prop along the level line, keeping the bus's height. With the prop at x
  // 50, z 20, the bus at x 50, z 0 and a distance of 5, the start is x 50, z 15.
  const Vector3 start(target.x - towards.x * *distance, bus->Position().y,
                      target.z - towards.z * *distance);
  bus->SetPositionAndRotation(start, Quaternion::LookRotation(towards));
  if (auto* body = bus->GetComponent<Rigidbody>()) {
    // The speed is given once and not held afterwards. Any spin left from before is cleared, as it
    // would turn the bus off its line.
    body->SetVelocity(towards * *speed);
    body->SetAngularVelocity(Vector3::Zero());
  }
  return {true,
          fmt::format("bus rolling into {} at ({:.1f}, {:.1f})", prop->name, target.x, target.z)};
}

// "collisions.bus-to-far-start": the bus stands at the free-drive start farthest from it.
ConsoleResult BusToFarStart(const std::vector<std::string>&) {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
  if (!bus) return {false, "collisions.bus-to-far-start: no bus"};
  GameObject* starts = GameObject::Find("Environment/FreeRoamPositions");
  if (!starts || starts->transform->Children().empty()) {
    return {false, "collisions.bus-to-far-start: no free-drive starts in the scene"};
  }
  Transform* farthest = nullptr;
  for (Transform* start : starts->transform->Children()) {
    // The strict comparison keeps the earlier start when two are equally far.
    if (!farthest || Vector3::Distance(start->Position(), bus->Position()) >
                         Vector3::Distance(farthest->Position(), bus->Position())) {
      farthest = start;
    }
  }
  bus->SetPositionAndRotation(farthest->Position(), farthest->Rotation());
  if (auto* body = bus->GetComponent<Rigidbody>()) {
    // Without this the bus would carry its old speed into the new place.
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
  }
  const Vector3 p = farthest->Position();
  return {true, fmt::format("bus at the start ({:.1f}, {:.1f})", p.x, p.z)};
}

// "collisions.loose MIN MAX": fails unless MIN to MAX knocked props lie about as loose copies.
ConsoleResult CountLoose(const std::vector<std::string>& args) {
  constexpr const char* kUsage = "collisions.loose: give MIN and MAX as whole numbers";
  const std::optional<long long> low = args.size() == 2 ? ParseWholeNumber(args[0]) : std::nullopt;
  const std::optional<long long> high = args.size() == 2 ? ParseWholeNumber(args[1]) : std::nullopt;
  if (!low || !high) return {false, kUsage};
  long long loose = 0;
  std::string where;
  ForEachObject([&](GameObject& o) {
    // A loose copy is recognised by its DestroyObstacle component, and inactive ones are not
    // counted.
    auto* restore = o.ActiveInHierarchy() ? o.GetComponent<DestroyObstacle>() : nullptr;
    if (!restore) return;
    ++loose;
    // A copy whose original is gone still counts; only its distance is left out of the report.
    if (GameObject* prop = restore->OrgObjectToEnable.Get()) {
      where += fmt::format(", {} {:.1f} m from its place", o.name,
                           Vector3::Distance(o.transform->Position(), prop->transform->Position()));
    }
  });
  // Both ends are included: "0 0" passes only when nothing is loose, and a MIN above MAX can never
  // pass.
  const bool ok = loose >= *low && loose <= *high;
  return {ok, fmt::format("{} loose props (expected {} to {}){}", loose, *low, *high, where)};
}

}  // namespace

// The commands look for the bus and props only when run, so no level has to be loaded yet.
void RegisterCollisionConsoleCommands() {
  Console& console = Engine::Current().GetConsole();
  console.Register("collisions.roll-into-prop",
                   "collisions.roll-into-prop DISTANCE SPEED: rolls the bus into the nearest prop",
                   RollIntoProp);
  console.Register("collisions.bus-to-far-start",
                   "collisions.bus-to-far-start: the bus stands at the farthest free-drive start",
                   BusToFarStart);
  console.Register("collisions.loose",
                   "collisions.loose MIN MAX: fails unless MIN to MAX knocked props lie about",
                   CountLoose);
}

}  // namespace wh
