#include "content/world/LevelTerminals.h"

#include <fmt/format.h>

#include <memory>

#include "content/people/PassengerTemplates.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "state/ITriggerInteractions.h"
#include "transport/BusTerminalManager.h"
#include "transport/CountMeAsTerminal.h"
#include "transport/PickDropScenesUIManager.h"
#include "transport/Terminal.h"

namespace wh {
namespace {

// The platform: two rows of standing slots along the kerb.
constexpr int kSlotsPerRow = 5;
constexpr float kSlotSpacing = 1.2f;
// The approach starts this far behind the stop, along the road.
constexpr float kApproachLength = 15.0f;
constexpr int kMinWaiting = 2;
constexpr int kMaxWaiting = 4;

struct StopFrame {
  Vector3 origin, forward, right;
  Vector3 At(float along, float across) const { return origin + forward * along + right * across; }
};

StopFrame FrameOf(const WorldStop& stop) {
  const Quaternion heading = Quaternion::Euler(0.0f, stop.bus.yaw, 0.0f);
  return {stop.platform, heading * Vector3::Forward(), heading * Vector3::Right()};
}

GameObject* Glowing(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                    const Vector3& localPosition) {
  static const auto glow = [] {
    auto m = std::make_shared<Material>(Color(1.0f, 0.85f, 0.2f, 0.55f), "StopMarker");
    m->emissionColor = Color(0.9f, 0.7f, 0.1f);
    return m;
  }();
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetLocalPosition(localPosition);
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(glow);
  return o;
}

// The marked bay on the road and the tall glowing column that shows the current stop from afar.
GameObject* BuildParkingVisuals(Transform* terminal) {
  GameObject* visuals = GameObject::Create("ParkingVisuals", terminal);
  Glowing("Bay", visuals->transform, MeshBuilder::Box({3.2f, 0.02f, 13.0f}), {0, 0.03f, 0});
  Glowing("ParkingSign", visuals->transform, MeshBuilder::Cylinder(0.6f, 8.0f, 16), {0, 6.0f, 0});
  return visuals;
}

Transform* BuildSlots(Transform* terminal, const StopFrame& frame) {
  GameObject* slots = GameObject::Create("PassengerPos", terminal);
  const Quaternion facingRoad = Quaternion::LookRotation(-frame.right);
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < kSlotsPerRow; ++i) {
      const float along = (float(i) - (kSlotsPerRow - 1) * 0.5f) * kSlotSpacing;
      GameObject* slot =
          GameObject::Create(fmt::format("Slot{}", row * kSlotsPerRow + i), slots->transform);
      slot->transform->SetPositionAndRotation(frame.At(along + row * 0.5f, row * 0.9f), facingRoad);
    }
  }
  return slots->transform;
}

// Along the back of the platform, out to both sides: a passenger who got off joins it in the
// middle and leaves towards either end.
WaypointsGroup* BuildWalkAwayPath(Transform* terminal, const StopFrame& frame) {
  auto* path =
      GameObject::Create("PassengerArrivalRandomPath", terminal)->AddComponent<WaypointsGroup>();
  path->XYZConstraint = WaypointsGroup::XZ;
  for (float along : {-18.0f, -9.0f, 0.0f, 9.0f, 18.0f}) {
    path->AddWaypoint(std::make_shared<Waypoint>(Waypoint{frame.At(along, 2.0f)}));
  }
  return path;
}

Terminal::TerminalState StateAt(size_t index, size_t count) {
  if (index == 0) return Terminal::PickOnly;
  return index + 1 == count ? Terminal::DropOnly : Terminal::PickAndDrop;
}

Terminal* BuildTerminal(Transform* parent, const WorldStop& stop, size_t index, size_t count) {
  GameObject* object = GameObject::Create(fmt::format("Terminal {}", stop.name), parent);
  object->tag = ITriggerInteractions::kTag;
  object->layer = Engine::Current().GetLayers().NameToLayer("Terminal");
  const Quaternion heading = Quaternion::Euler(0.0f, stop.bus.yaw, 0.0f);
  object->transform->SetPositionAndRotation(stop.bus.position, heading);
  auto* trigger = object->AddComponent<BoxCollider>();
  trigger->SetSize({4.0f, 3.0f, 12.0f});
  trigger->SetCenter({0, 1.5f, 0});
  trigger->SetIsTrigger(true);

  auto* terminal = object->AddComponent<Terminal>();
  const StopFrame frame = FrameOf(stop);
  terminal->terminalState = StateAt(index, count);
  terminal->_minPassengersAllowed = kMinWaiting;
  terminal->_maxPassenegersAllowed = kMaxWaiting;
  terminal->_passengerPos = BuildSlots(object->transform, frame);
  terminal->_passengerArrivalRandomPath = BuildWalkAwayPath(object->transform, frame);
  terminal->_passengerArivalPathNode = {{2, WaypointsTraveler::FORWARD},
                                        {2, WaypointsTraveler::REVERSE}};
  GameObject* start = GameObject::Create("ParkingStartPos", object->transform);
  start->transform->SetPositionAndRotation(
      stop.bus.position - heading * Vector3::Forward() * kApproachLength + Vector3{0, 0.5f, 0},
      heading);
  terminal->_parkingStartPos = start->transform;
  terminal->_parkingVisuals = BuildParkingVisuals(object->transform);
  GameObject* guidance = GameObject::Create("AutoParkingGuidanceColliders", object->transform);
  guidance->SetActive(false);
  terminal->_autoParkingGuidanceColliders = guidance;
  return terminal;
}

void LinkToLevel(BusTerminalManager& manager) {
  manager.links.updateTotalTerminals = [](int count) {
    if (PickDropScenesUIManager* hud = PickDropScenesUIManager::Instance()) {
      hud->UpdateTotalTerminals(count);
    }
  };
  manager.links.updateTerminalsVisited = [](int count) {
    if (PickDropScenesUIManager* hud = PickDropScenesUIManager::Instance()) {
      hud->UpdateTerminalsVisited(count);
    }
  };
  manager.links.updateTotalPassengersInBus = [](int count) {
    if (PickDropScenesUIManager* hud = PickDropScenesUIManager::Instance()) {
      hud->UpdateTotalPassengersInBusText(count);
    }
  };
  manager.links.resetCommercialBreak = [](bool stop, double waitTime) {
    if (GamePlayManager* level = GamePlayManager::Instance()) {
      level->ResetComercialBrakePopup(stop, waitTime);
    }
  };
  manager.links.commercialBreakTime = [] {
    GamePlayManager* level = GamePlayManager::Instance();
    return level ? double(level->CommercialBrakeTime) : 0.0;
  };
  manager.links.updateUIOnTerminal = [](bool show) {
    if (GamePlayManager* level = GamePlayManager::Instance()) level->UpdateUIOnTerminal(show);
  };
  manager.links.levelCompleted = [] {
    if (GamePlayManager* level = GamePlayManager::Instance()) level->LevelCompleted();
  };
}

}  // namespace

void BuildLevelTerminals(GameObject* level, const std::vector<WorldStop>& route, uint64_t seed) {
  if (route.empty()) return;
  GameObject* stops = GameObject::Create("Terminals", level->transform);
  auto* manager = stops->AddComponent<BusTerminalManager>();
  manager->PassenegrsToSpawn = BuildPassengerTemplates(seed);
  LinkToLevel(*manager);
  Terminal* previous = nullptr;
  for (size_t i = 0; i < route.size(); ++i) {
    Terminal* terminal = BuildTerminal(stops->transform, route[i], i, route.size());
    // Counted from the start, while the stop itself still sleeps.
    GameObject::Create(fmt::format("StopMarker {}", route[i].name), stops->transform)
        ->AddComponent<CountMeAsTerminal>();
    if (previous) {
      previous->_nextTerminal = terminal->gameObject;
      terminal->gameObject->SetActive(false);
    }
    previous = terminal;
  }
}

}  // namespace wh
