#include "content/world/LevelTerminals.h"

#include <fmt/format.h>

#include <memory>
#include <optional>

#include "content/audio/ClipLibrary.h"
#include "content/people/PassengerTemplates.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "state/ITriggerInteractions.h"
#include "transport/AutoParkMe.h"
#include "transport/AutoParkingCollider.h"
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
// The bus is put down this high above the road there, to settle on its wheels.
constexpr float kStartLift = 0.5f;
// The guidance triggers, as distances from the approach start: the first lies under the nose
// of a bus put down at the start (so a climb's throttle applies from rest), the others meet
// the nose one after another, a short burst of throttle at the third and the brake at the
// fourth bringing it to rest about the bay. Each reaches well above and below the line, for
// stops on a slope.
struct GuidanceStep {
  float along;
  float speedBooster;
};
constexpr GuidanceStep kGuidance[] = {{5.0f, 0.1f}, {10.0f, 0.0f}, {18.5f, 0.0f}, {19.5f, 0.0f}};
constexpr Vector3 kGuidanceSize{5.0f, 8.0f, 1.0f};
// Throttle added on an uphill approach per unit of grade, so that a bus starting from rest on
// the slope still gathers speed (downhill, gravity does it).
constexpr float kThrottlePerGrade = 8.0f;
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

// The chain of guidance triggers between the approach start and the bay: straight along the
// stop's heading, so each keeps the wheels straight. Only the first is awake; each wakes the
// next as the bus enters it.
GameObject* BuildGuidance(Transform* terminal, Transform* start, Transform* bay) {
  GameObject* guidance = GameObject::Create("AutoParkingGuidanceColliders", terminal);
  const Vector3 from = start->Position();
  const Vector3 to = bay->Position();
  const Vector3 line = to - from;
  const float length = line.Magnitude();
  const float run = Vector3{line.x, 0.0f, line.z}.Magnitude();
  const float climb = run > 0.0f ? Mathf::Max(0.0f, (line.y + kStartLift) / run) : 0.0f;
  const int layer = Engine::Current().GetLayers().NameToLayer("Terminal");
  for (size_t i = 0; i < std::size(kGuidance); ++i) {
    GameObject* step =
        GameObject::Create(fmt::format("GuidanceTrigger{}", i + 1), guidance->transform);
    step->tag = ITriggerInteractions::kTag;
    step->layer = layer;
    const float t = length > 0.0f ? kGuidance[i].along / length : 0.0f;
    step->transform->SetPositionAndRotation(from + line * t, bay->Rotation());
    auto* box = step->AddComponent<BoxCollider>();
    box->SetSize(kGuidanceSize);
    box->SetIsTrigger(true);
    auto* trigger = step->AddComponent<AutoParkingCollider>();
    trigger->_speedBooster = kGuidance[i].speedBooster + kThrottlePerGrade * climb;
    trigger->levelActivePlayer = [] {
      GamePlayManager* level = GamePlayManager::Instance();
      return level ? level->GetActivePlayer() : nullptr;
    };
    if (i > 0) step->SetActive(false);
  }
  guidance->SetActive(false);
  return guidance;
}

// The ground's height under `p`, if there is ground within a few metres of it.
std::optional<float> GroundHeight(const Vector3& p) {
  const Layers& layers = Engine::Current().GetLayers();
  const uint32_t ground =
      (1u << layers.NameToLayer("Ground")) | (1u << layers.NameToLayer("Default"));
  RaycastHit hit;
  if (!Physics::Raycast(p + Vector3{0, 4.0f, 0}, Vector3::Down(), hit, 10.0f, ground,
                        QueryTriggerInteraction::Ignore)) {
    return std::nullopt;
  }
  return hit.point.y;
}

// A bus's pose on the ground at `p` facing `yaw`: pitched and rolled as a bus on its wheels
// stands there, so the approach's final turn can line the bus up with the bay on a slope.
// Flat at `p` where there is no ground to measure; `groundY` gets the ground's height.
Quaternion GroundPose(const Vector3& p, float yaw, float* groundY = nullptr) {
  const Quaternion heading = Quaternion::Euler(0.0f, yaw, 0.0f);
  const Vector3 forward = heading * Vector3::Forward();
  const Vector3 right = heading * Vector3::Right();
  constexpr float kHalfWheelbase = 3.0f, kHalfTrack = 1.0f;
  const auto front = GroundHeight(p + forward * kHalfWheelbase);
  const auto back = GroundHeight(p - forward * kHalfWheelbase);
  const auto left = GroundHeight(p - right * kHalfTrack);
  const auto rightSide = GroundHeight(p + right * kHalfTrack);
  if (!front || !back || !left || !rightSide) return heading;
  if (groundY) *groundY = (*front + *back + *left + *rightSide) * 0.25f;
  const Vector3 along = forward * (2 * kHalfWheelbase) + Vector3{0, *front - *back, 0};
  const Vector3 across = right * (2 * kHalfTrack) + Vector3{0, *rightSide - *left, 0};
  return Quaternion::LookRotation(along.Normalized(), Vector3::Cross(along, across).Normalized());
}

Terminal* BuildTerminal(Transform* parent, const WorldStop& stop, size_t index, size_t count) {
  GameObject* object = GameObject::Create(fmt::format("Terminal {}", stop.name), parent);
  object->tag = ITriggerInteractions::kTag;
  object->layer = Engine::Current().GetLayers().NameToLayer("Terminal");
  const Quaternion heading = Quaternion::Euler(0.0f, stop.bus.yaw, 0.0f);
  object->transform->SetPositionAndRotation(stop.bus.position,
                                            GroundPose(stop.bus.position, stop.bus.yaw));
  auto* trigger = object->AddComponent<BoxCollider>();
  trigger->SetSize({4.0f, 3.0f, 12.0f});
  trigger->SetCenter({0, 1.5f, 0});
  trigger->SetIsTrigger(true);

  auto* terminal = object->AddComponent<Terminal>();
  const StopFrame frame = FrameOf(stop);
  terminal->terminalState = StateAt(index, count);
  terminal->_terminalName = ClipLibrary::Get().StopName(stop.name);
  terminal->_minPassengersAllowed = kMinWaiting;
  terminal->_maxPassenegersAllowed = kMaxWaiting;
  terminal->_passengerPos = BuildSlots(object->transform, frame);
  terminal->_passengerArrivalRandomPath = BuildWalkAwayPath(object->transform, frame);
  terminal->_passengerArivalPathNode = {{2, WaypointsTraveler::FORWARD},
                                        {2, WaypointsTraveler::REVERSE}};
  GameObject* start = GameObject::Create("ParkingStartPos", object->transform);
  Vector3 from = stop.bus.position - heading * Vector3::Forward() * kApproachLength;
  const Quaternion startPose = GroundPose(from, stop.bus.yaw, &from.y);
  start->transform->SetPositionAndRotation(from + Vector3{0, kStartLift, 0}, startPose);
  terminal->_parkingStartPos = start->transform;
  terminal->_parkingVisuals = BuildParkingVisuals(object->transform);
  terminal->_autoParkingGuidanceColliders =
      BuildGuidance(object->transform, start->transform, object->transform);
  return terminal;
}

void LinkToLevel(BusTerminalManager& manager) {
  manager.links.parkBus = [](Transform* start, Transform* parkingPose) {
    BusTerminalManager* stops = BusTerminalManager::Instance();
    Transform* bus = stops ? stops->GetActivePlayerBus() : nullptr;
    if (auto* approach = bus ? bus->gameObject->GetComponent<AutoParkMe>() : nullptr) {
      approach->ParkMe(start, parkingPose);
    }
  };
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
