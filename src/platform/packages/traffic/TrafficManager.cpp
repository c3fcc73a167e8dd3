// The traffic manager: the simulation's steps, the car objects that show it, and its commands.
#include "platform/packages/traffic/TrafficManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/NumberParsing.h"
#include "platform/packages/roads/RoadMapLoader.h"
#include "platform/packages/traffic/TrafficCarBuilder.h"
#include "platform/packages/traffic/TrafficCarKind.h"
#include "platform/packages/traffic/TrafficVehicle.h"
#include "platform/packages/traffic/TrafficVehicleLights.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace wh {

// Runs the traffic simulation and mirrors it in a fixed pool of car objects. Awake gets the road
// network, creates the simulation and builds the pool; after that each FixedUpdate feeds in the
// player, the camera and what the cars sense ahead, steps the simulation and copies the results to
// the objects. One slot number means the same car in the simulation's list, in the pool and in all
// the per-slot vectors, so these must keep the same order and length. Console commands and game
// calls change the simulation through the same object.
TrafficManager* TrafficManager::Instance = nullptr;

namespace {

constexpr float kSenseDistance = 35.0f;
// How far past the cast's reach a sensed thing still counts as near: what a person, or a car
// on the sensed layers, covers between two looks round the scene, with room to spare.
constexpr float kNearMargin = 12.0f;
// Past the middle of the ring of traffic and out of view, cars move only every fourth step.
constexpr float kSlowStepDistance = 120.0f;

}  // namespace

Quaternion TrafficManager::HeadingRotation(const Vector3& heading) {
  // A car on level road only turns about the vertical: the half angle's cosine and sine follow
  // from the heading's z and x without the general look-at basis.
  if (heading.y != 0.0f) return Quaternion::LookRotation(heading);
  // Heading (1, 0, 0) gives w = y = 0.707, a quarter turn to the right. The max keeps a z that
  // rounding has pushed just past ±1 from putting a negative number under the root.
  const float w = std::sqrt(std::max(0.0f, 0.5f * (1.0f + heading.z)));
  // The root alone is never negative; the sign of x tells a right turn from a left one.
  const float y = std::copysign(std::sqrt(std::max(0.0f, 0.5f * (1.0f - heading.z))), heading.x);
  return {0.0f, y, 0.0f, w};
}

int TrafficManager::TargetFromSettings() const {
  // 30 cars at density 0.5 give 15; at density 5 the product of 150 is cut to the pool's 100.
  return std::clamp(static_cast<int>(std::lround(vehicleCount * density)), 0, kPoolSize);
}

void TrafficManager::Awake() {
  // A network set before waking is used as it is, and the map is then not loaded.
  if (!network) {
    RoadMapResult map = RoadMapLoader::LoadContent(mapName);
    for (const std::string& problem : map.problems) Log::Warning(problem);
    network = std::make_shared<RoadNetwork>(std::move(map.network));
  }
  TrafficSettings settings;
  settings.capacity = kPoolSize;
  settings.targetCount = TargetFromSettings();
  settings.slowStepDistance = kSlowStepDistance;
  simulation_ = std::make_unique<TrafficSimulation>(*network, settings, seed);
  simulation_->SetKinds(TrafficCarSizes());
  // The callback holds `this`, which stays valid because the manager owns the simulation.
  simulation_->SetSpaceCheck([this](const Vector3& c, const Vector3& h, float l, float w) {
    return SpaceIsFree(c, h, l, w);
  });
  const Layers& layers = Engine::Current().GetLayers();
  senseMask_ = 1u << layers.NameToLayer("PlayerVehicle") | 1u << layers.NameToLayer("Human");
  // Traffic counts only when looking for free space. The forward cast leaves it out, since the
  // simulation already knows its own cars.
  spaceMask_ = senseMask_ | 1u << layers.NameToLayer("Traffic");
  // SpaceIsFree only asks whether there was a hit at all, so the buffer's size doesn't limit its
  // answer.
  overlapBuffer_.resize(16);
  BuildPool();
}

void TrafficManager::BuildPool() {
  std::vector<int> slotKinds;
  for (int i = 0; i < kPoolSize; ++i) {
    // Mostly cars; one in ten a motorbike.
    int kind = i % 10 == 9 ? 4 : i % 4;
    // The first ten slots get kinds 0, 1, 2, 3, 0, 1, 2, 3, 0, 4. A slot keeps its kind for good
    // because its object is built only once.
    slotKinds.push_back(kind);
    GameObject* car = TrafficCarBuilder::Build(kind, transform, i);
    auto* vehicle = car->GetComponent<TrafficVehicle>();
    vehicle->slot = i;
    vehicle->manager = this;
    // The hook runs while the car is still active and already knows its slot and manager.
    if (onCarBuilt) onCarBuilt(*car);
    car->SetActive(false);
    pool_.push_back(car);
    vehicles_.push_back(vehicle);
    lights_.push_back(car->GetComponent<TrafficVehicleLights>());
    bodies_.push_back(car->GetComponent<Rigidbody>());
  }
  shown_.assign(pool_.size(), false);
  senseGap_.assign(pool_.size(), 1e9f);
  senseSpeed_.assign(pool_.size(), 0.0f);
  sensedPlaces_.reserve(64);
  // The simulation must know each slot's kind, so that the size it reckons with is that of the
  // object shown.
  simulation_->SetSlotKinds(std::move(slotKinds));
}

void TrafficManager::OnEnable() {
  Instance = this;
  RegisterCommands();
}

void TrafficManager::OnDisable() {
  // Another manager may have taken over Instance by now; only our own entry is cleared.
  if (Instance == this) Instance = nullptr;
}

void TrafficManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool TrafficManager::SpaceIsFree(const Vector3& centre, const Vector3& heading, float length,
                                 float width) {
  // Leaves 0.6 m free at each side and 1.5 m at each end: a sedan of 1.85 by 4.7 m asks for a box
  // of 3.05 by 7.7 m. The box is 2.4 m high and raised by half of that, so it starts at the
  // centre's height.
  Vector3 half{0.5f * width + 0.6f, 1.2f, 0.5f * length + 1.5f};
  int hits = Physics::OverlapBoxNonAlloc(centre + Vector3{0, 1.2f, 0}, half, overlapBuffer_,
                                         Quaternion::LookRotation(heading), spaceMask_,
                                         QueryTriggerInteraction::Ignore);
  return hits == 0;
}

void TrafficManager::GatherSensedPlaces() {
  sensedPlaces_.clear();
  for (const auto& object : Engine::Current().Objects()) {
    // The shift binds tighter than the `&`, so this tests the one mask bit of the object's layer.
    if (!object || !(senseMask_ >> object->layer & 1u)) continue;
    if (object->transform->Parent() &&
        object->transform->Parent()->gameObject->layer == object->layer) {
      continue;  // its root stands for it
    }
    // The bus is the player, looked at every step.
    if (player && object.get() == player->gameObject) continue;
    if (object->ActiveInHierarchy()) sensedPlaces_.push_back(object->transform->Position());
  }
}

bool TrafficManager::SensedThingNear(const TrafficCar& car) const {
  // Near, and not behind the car.
  auto near = [&](const Vector3& p, float margin) {
    Vector3 d = p - car.position;
    d.y = 0.0f;
    // The distance is measured from the car's centre, so half its length is added. A sedan with
    // the 12 m margin reaches 35 + 2.35 + 12 = 49.35 m.
    const float reach = kSenseDistance + 0.5f * car.length + margin;
    return d.SqrMagnitude() < reach * reach &&
           Vector3::Dot(d, car.heading) > -(0.5f * car.length + margin);
  };
  // A bus the lanes know of needs no look.
  if (lookForPlayer_ && near(playerPlace_, 0.5f * std::max(playerLength, playerWidth))) {
    return true;
  }
  // These places can be nearly kGatherEvery steps old, which is what kNearMargin allows for.
  for (const Vector3& p : sensedPlaces_) {
    if (near(p, kNearMargin)) return true;
  }
  return false;
}

void TrafficManager::SenseAhead() {
  const auto& cars = simulation_->Cars();
  const float dt = Time::FixedDeltaTime();
  // The count starts at 0, so the very first step already gathers.
  if (stepCount_ % kGatherEvery == 0) GatherSensedPlaces();
  ++stepCount_;
  lookForPlayer_ = player && !simulation_->ObstacleOnRoad();
  if (lookForPlayer_) playerPlace_ = player->Position();
  const size_t slots = simulation_->SlotsInUse();
  const size_t turn = static_cast<size_t>(stepCount_);
  for (size_t i = 0; i < slots; ++i) {
    const TrafficCar& car = cars[i];
    if (!car.active) continue;
    // Adding the slot number spreads the looks: each car has its turn every fourth step, and
    // neighbouring slots on different steps. In between, a car at 10 m/s behind something at 4 m/s
    // loses 0.12 m of gap in a step of 0.02 s.
    if ((turn + i) % kSenseEvery != 0) {
      // Between looks the obstacle is taken to keep its speed while the car closes in.
      if (senseGap_[i] < 1e8f) senseGap_[i] -= (car.speed - senseSpeed_[i]) * dt;
    } else if (!SensedThingNear(car)) {
      senseGap_[i] = 1e9f;
    } else {
      // The cast starts 0.3 m ahead of the front bumper. With the box's half depth of 0.2 m, its
      // rear face is still 0.1 m clear of the car.
      Vector3 origin =
          car.position + car.heading * (0.5f * car.length + 0.3f) + Vector3{0, 0.9f, 0};
      RaycastHit hit;
      // The box is a tenth narrower than the car, so things that merely stand close beside its
      // path are less likely to be hit.
      Vector3 half{0.45f * car.width, 0.5f, 0.2f};
      // Reset first, so that a cast without a hit leaves 1e9, which means nothing sensed.
      senseGap_[i] = 1e9f;
      if (Physics::BoxCast(origin, half, car.heading, hit, Quaternion::LookRotation(car.heading),
                           kSenseDistance, senseMask_, QueryTriggerInteraction::Ignore)) {
        Rigidbody* body = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
        // Only the speed along the car's heading counts. Something without a rigidbody is taken as
        // standing, and the max below does the same for something coming towards the car.
        float along = body ? Vector3::Dot(body->velocity(), car.heading) : 0.0f;
        senseGap_[i] = hit.distance;
        senseSpeed_[i] = std::max(0.0f, along);
      }
    }
    // Gaps carried forward between looks are passed on as well; 1e8 separates real distances from
    // the 1e9 marker.
    if (senseGap_[i] < 1e8f) {
      simulation_->SetSensed(static_cast<int>(i), senseGap_[i], senseSpeed_[i]);
    }
  }
}

void TrafficManager::PlaceObstacle() {
  if (!player) {
    simulation_->ClearObstacle();
    return;
  }
  // The player's rigidbody is looked up only when `player` points to another transform, not every
  // step.
  if (playerBodyOf_ != player) {
    playerBodyOf_ = player;
    playerBody_ = player->gameObject->GetComponent<Rigidbody>();
  }
  // The heading is flattened so that a slope doesn't shorten it. The speed is taken along it and
  // is negative when the bus reverses.
  Vector3 forward = player->Forward();
  forward.y = 0.0f;
  forward = forward.Normalized();
  float speed = playerBody_ ? Vector3::Dot(playerBody_->velocity(), forward) : 0.0f;
  simulation_->SetObstacle(player->Position(), forward, playerLength, playerWidth, speed);
}

// Order matters here: the simulation must have this step's inputs before Step, and PlaceObstacle
// comes before SenseAhead, which asks whether the obstacle is on the road. The objects are synced
// last, from the new state.
void TrafficManager::FixedUpdate() {
  if (!simulation_) return;
  if (player) simulation_->SetPlayer(player->Position());
  if (Camera* camera = Camera::Main()) {
    simulation_->SetCamera(camera->transform->Position(), camera->transform->Forward());
  } else {
    simulation_->ClearCamera();
  }
  PlaceObstacle();
  SenseAhead();
  simulation_->Step(Time::FixedDeltaTime());
  // A crash lasts: a look every few steps finds it.
  if (stepCount_ % kOverlapCheckEvery == 0) crashSteps_ += simulation_->CountOverlaps() > 0;
  SyncObjects(static_cast<float>(Time::SinceStart()));
}

void TrafficManager::SyncObjects(float time) {
  const auto& cars = simulation_->Cars();
  const bool blinkOn = TrafficVehicleLights::BlinkOn(time);
  // Slots past those in use now were either empty already or emptied since the last sync.
  const size_t upTo = std::max(simulation_->SlotsInUse(), syncedUpTo_);
  // Remembered for the next call. If 40 slots were in use at the last sync and 30 are now, the
  // loop still runs to 40 and hides the cars of slots 30 to 39.
  syncedUpTo_ = simulation_->SlotsInUse();
  // A slot can get a new car while its object still shows the old one. That object is moved to the
  // new place here, without being switched off.
  for (int slot : simulation_->NewCars()) {
    const TrafficCar& car = cars[static_cast<size_t>(slot)];
    if (!car.active || !shown_[static_cast<size_t>(slot)]) continue;  // placed as it is shown
    bodies_[static_cast<size_t>(slot)]->MovePosition(car.position);
    bodies_[static_cast<size_t>(slot)]->MoveRotation(HeadingRotation(car.heading));
  }
  simulation_->ClearNewCars();
  for (size_t i = 0; i < upTo; ++i) {
    const TrafficCar& car = cars[i];
    if (!car.active) {
      if (shown_[i]) {
        pool_[i]->SetActive(false);
        shown_[i] = false;
      }
      continue;
    }
    if (!shown_[i]) {
      GameObject* object = pool_[i];
      // The transform is set while the object is still inactive, so the car appears in place
      // instead of being moved there from where the slot's last car was.
      object->transform->SetPositionAndRotation(car.position, HeadingRotation(car.heading));
      object->SetActive(true);
      // Brings the lamps to the current setting as the car comes into use.
      lights_[i]->SetHeadlights(allLightsOn);
      shown_[i] = true;
      senseGap_[i] = 1e9f;  // nothing sensed yet in this slot's new life
      SyncVehicle(i, blinkOn);
      continue;
    }
    const uint8_t pose = simulation_->PoseChange(static_cast<int>(i));
    if (!(pose & TrafficSimulation::kPoseStepped)) {
      // A car that waits its turn to move is as it was; only a blinking indicator changes.
      if (car.indicator != 0) {
        // The brake lamps light when the car slows by more than 0.6 per second squared, and also
        // when it is almost standing, below 0.3. An easing off of 0.4 at speed leaves them unlit.
        lights_[i]->Show(car.acceleration < -0.6f || car.speed < 0.3f, car.indicator, blinkOn);
      }
      continue;
    }
    // A standing car's body stays where it is, and one on a straight keeps its rotation.
    if (pose & TrafficSimulation::kPoseMoved) bodies_[i]->MovePosition(car.position);
    if (pose & TrafficSimulation::kPoseTurned) {
      bodies_[i]->MoveRotation(HeadingRotation(car.heading));
    }
    SyncVehicle(i, blinkOn);
  }
}

void TrafficManager::SyncVehicle(size_t i, bool blinkOn) {
  const TrafficCar& car = simulation_->Car(static_cast<int>(i));
  TrafficVehicle* vehicle = vehicles_[i];
  vehicle->speed = car.speed;
  vehicle->state = car.state;
  vehicle->lane = car.lane;
  lights_[i]->Show(car.acceleration < -0.6f || car.speed < 0.3f, car.indicator, blinkOn);
}

void TrafficManager::UpdateVehicleLights(bool on) {
  allLightsOn = on;
  // Goes through the whole pool, hidden cars included.
  for (TrafficVehicleLights* lights : lights_) lights->SetHeadlights(on);
}

bool TrafficManager::RemoveVehicle(GameObject* root) {
  for (size_t i = 0; i < pool_.size(); ++i) {
    // Only the root object itself matches; a child such as the body or a collider yields false.
    if (pool_[i] != root) continue;
    simulation_->Remove(static_cast<int>(i));
    // The object is hidden, not destroyed, because it belongs to the pool and its slot can be used
    // again. Clearing shown_ lets the next car there go through the full placing.
    root->SetActive(false);
    shown_[i] = false;
    return true;
  }
  return false;
}

void TrafficManager::ReportHit(int slot) {
  if (simulation_ && slot >= 0) simulation_->ReportHit(slot);
}

int TrafficManager::SpawnNow(int count) {
  if (!simulation_) return 0;
  // The target is raised for the attempts and then set to what was really reached. With 30 cars, a
  // count of 10 and 7 placed, it goes to 40 and ends at 37.
  simulation_->SetTargetCount(simulation_->ActiveCount() + count);
  int placed = 0;
  // Single tries may fail, so up to 200 are made per wanted car; five cars allow 1000 tries. The
  // limit ends the loop when the ring has no room.
  for (int attempt = 0; attempt < 200 * count && placed < count; ++attempt) {
    placed += simulation_->TrySpawnAround() >= 0;
  }
  simulation_->SetTargetCount(simulation_->ActiveCount());
  // Shows the new cars at once instead of at the next fixed step.
  SyncObjects(static_cast<float>(Time::SinceStart()));
  return placed;
}

void TrafficManager::ClearTraffic() {
  if (!simulation_) return;
  simulation_->Clear();
  // With the old target the simulation would go on wanting cars. The sync then hides the objects;
  // its time of 0 doesn't matter, as no car is left to blink.
  simulation_->SetTargetCount(0);
  SyncObjects(0.0f);
}

void TrafficManager::RegisterCommands() {
  Console& console = Engine::Current().GetConsole();
  console.Register("traffic.count", "traffic.count [N]: cars now, or keep N around the player",
                   [this](const std::vector<std::string>& args) -> ConsoleResult {
                     if (args.empty()) return {true, fmt::format("{}", ActiveCount())};
                     auto n = ParseWholeNumber(args[0]);
                     // The empty result is tested first, so `*n` is read only when the text was a
                     // whole number.
                     if (!n || *n < 0 || *n > kPoolSize) {
                       return {false, fmt::format("traffic.count: N must be 0..{}, not '{}'",
                                                  kPoolSize, args[0])};
                     }
                     simulation_->SetTargetCount(static_cast<int>(*n));
                     return {true, fmt::format("keeping {} cars", *n)};
                   });
  console.Register("traffic.spawn", "traffic.spawn N: places N more cars around the player",
                   [this](const std::vector<std::string>& args) -> ConsoleResult {
                     // A missing argument becomes an empty result and so gets the same message as
                     // a bad one.
                     auto n = args.empty() ? std::nullopt : ParseWholeNumber(args[0]);
                     if (!n || *n < 1 || *n > kPoolSize) {
                       return {false, fmt::format("traffic.spawn: N must be 1..{}", kPoolSize)};
                     }
                     int placed = SpawnNow(static_cast<int>(*n));
                     return {true, fmt::format("placed {} of {} cars", placed, *n)};
                   });
  console.Register("traffic.crashes",
                   "traffic.crashes [MAX]: looks (one each 10 steps) that found traffic cars "
                   "overlapping; fails above MAX",
                   [this](const std::vector<std::string>& args) -> ConsoleResult {
                     auto most = args.empty() ? std::nullopt : ParseWholeNumber(args[0]);
                     std::string text =
                         fmt::format("{} looks found traffic cars overlapping", crashSteps_);
                     // Without MAX the command succeeds whatever the count. With 3 looks counted,
                     // MAX 3 passes and MAX 2 fails.
                     return {!most || crashSteps_ <= *most, text};
                   });
  console.Register(
      "traffic.lanes",
      "traffic.lanes: cars changing lanes, overtaking, and the bus on a road's lanes",
      [this](const std::vector<std::string>&) -> ConsoleResult {
        int changing = 0, overtaking = 0;
        for (const TrafficCar& car : simulation_->Cars()) {
          // The condition adds 1 or 0; inactive slots are in the list too and must not count.
          changing += car.active && car.changeFrom != kNoLane;
          overtaking += car.active && car.overtaking;
        }
        return {true,
                fmt::format("{} changing lanes, {} overtaking, bus {}", changing, overtaking,
                            simulation_->ObstacleOnRoad() ? "on a road's lanes" : "off the lanes")};
      });
  console.Register("traffic.clear", "traffic.clear: removes every car and keeps none",
                   [this](const std::vector<std::string>&) -> ConsoleResult {
                     ClearTraffic();
                     return {true, "traffic cleared"};
                   });
}

}  // namespace wh
