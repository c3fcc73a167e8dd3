#include "content/autoplay/ParkingBot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/autoplay/BusReader.h"
#include "content/parking/ParkingLevelWay.h"
#include "content/parking/ParkingPathPlanner.h"
#include "game/GamePlayManager.h"
#include "parking/CollisionChecker.h"
#include "parking/ParkingLevel.h"
#include "parking/ParkingModeGPManager.h"
#include "parking/ParkingSpot.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_UIController.h"
#include "vehicle/Torv_UISteeringWheelController.h"

namespace wh {
namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.01745329f;
// The finger stays this far round from the top and bottom of the wheel (degrees) and this far
// from its centre (screen units), well outside the wheel's dead zone.
constexpr float kFingerMargin = 8.0f;
constexpr float kFingerRadius = 120.0f;
// A bus slower than this stands (m/s); it must stand this long before the bot judges the pose.
constexpr float kStanding = 0.05f;
constexpr float kStandSeconds = 0.3f;
// A route towards a spot too far for the search is followed this far before planning again (m).
constexpr float kRouteStretch = 20.0f;
// After a crash, or with something right at the bumper, the bot first backs off this far.
constexpr float kClearDistance = 3.0f;
// The bot's own, stricter idea of parked, so that it never shifts into P at the spot's edge.
constexpr float kParkedDistance = 1.8f;
constexpr float kParkedDot = 0.975f;
// The guard against touching looks this far ahead of the body beyond where the bus can stop
// with this braking (m, m/s²).
constexpr float kTouchReach = 0.3f;
constexpr float kTouchBraking = 3.0f;
// m/s: slower than this the bus is taken to creep at this speed while its turn is carried on.
constexpr float kTouchSlowest = 0.5f;
// The search sees the obstacles within this much of the line from the bus to the spot (m).
constexpr float kSearchReach = 40.0f;
// A bus this near the spot's axis and this nearly parallel to it (|cos|) stands on the axis.
constexpr float kOnAxisDistance = 0.3f;
constexpr float kOnAxisDot = 0.9986f;  // 3 degrees
// The wheelbase the look-ahead suits (the city bus's, m).
constexpr float kLookAheadWheelbase = 5.9f;
// Kept clear round the body along the level's way (m): the bot cuts its corners a little.
constexpr float kWayCheckMargin = 0.3f;

Vector3 Flat(const Vector3& v) {
  return {v.x, 0.0f, v.z};
}

Vector3 FlatDirection(const Vector3& v) {
  const Vector3 f = Flat(v);
  const float m = f.Magnitude();
  return m > 1e-6f ? f / m : Vector3::Forward();
}

// The angle (degrees, clockwise seen from above) from `heading` to `to`, `right` being the
// heading's right.
float SignedAngle(const Vector3& heading, const Vector3& right, const Vector3& to) {
  return std::atan2(Vector3::Dot(to, right), Vector3::Dot(to, heading)) * kRadToDeg;
}

bool SteeringOnly() {
  return MainMenuManager::SelectedMode == UiModeSelection::Modes::SteeringOnlyParking;
}

}  // namespace

ParkingBot* ParkingBot::DriveBus(GameObject& bus) {
  if (auto* bot = bus.GetComponent<ParkingBot>()) return bot;
  return bus.AddComponent<ParkingBot>();
}

void ParkingBot::Start() {
  AcquireBus();
}

bool ParkingBot::AcquireBus() {
  if (_bus) return true;
  // On the bus itself, or anywhere in the level: then the level's bus.
  GameObject* bus = GetComponent<Torv_CarControllerV3>() ? gameObject : nullptr;
  if (!bus) {
    GamePlayManager* level = GamePlayManager::Instance();
    bus = level ? level->GetActivePlayer() : nullptr;
  }
  if (!bus || !bus->GetComponent<Torv_CarControllerV3>()) return false;
  _bus = bus->transform;
  _controller = bus->GetComponent<Torv_CarControllerV3>();
  // The turning point and wheelbase as the driving bots measure them.
  LaneDriver::Bus geometry;
  if (BusReader().Read(*_bus, geometry)) {
    _rearAxle = _bus->InverseTransformPoint(geometry.rearAxle).z;
    _wheelbase = geometry.wheelbase;
  }
  if (Transform* upper = _bus->Find("Body/Upper")) {
    if (auto* box = upper->gameObject->GetComponent<BoxCollider>()) _bodySize = box->size();
  }
  return true;
}

std::string ParkingBot::Progress() const {
  static constexpr const char* kPhases[] = {
      "waiting for the controls", "driving",     "changing gear", "stopping at the spot",
      "parked, filling the logo", "backing off", "given up"};
  std::string text = kPhases[static_cast<int>(_phase)];
  if (_phase == Phase::Drive && !_legs.empty()) {
    text += fmt::format(" leg {} of {}", _leg + 1, _legs.size());
  }
  if (_bus) {
    const Vector3 at = _bus->Position();
    text += fmt::format(" at ({:.1f}, {:.1f})", at.x, at.z);
  }
  return text + fmt::format(", plan {}", _attempts);
}

bool ParkingBot::BlockedAhead(bool reverse) const {
  const float way = reverse ? -1.0f : 1.0f;
  const Vector3 centre = _bus->Position() + Vector3::Up() * 1.0f +
                         _bus->Forward() * (way * (_bodySize.z * 0.5f + 1.0f));
  const Vector3 half(_bodySize.x * 0.5f + 0.2f, 0.8f, 0.9f);
  const auto hits = Physics::OverlapBox(centre, half, _bus->Rotation(), Physics::kAllLayers,
                                        QueryTriggerInteraction::Ignore,
                                        _bus->gameObject->GetComponent<Rigidbody>());
  return !hits.empty();
}

void ParkingBot::BackOffThenPlan(float distance, bool reverse) {
  _phase = Phase::BackOff;
  _backOffFrom = 0.0f;
  _backOffDistance = distance;
  _backOffReverse = reverse;
}

void ParkingBot::OnDisable() {
  ReleaseWheel();
  Pedals(false, false);
}

void ParkingBot::Update() {
  _controls = Torv_MobileButtons::Instance();
  if (!_controls || !AcquireBus() || !_controller) return;
  const float speed = std::fabs(_controller->speed());
  // Crashed: the bus is held until the player continues; then it backs away from what it hit.
  if (auto* checker = _bus->gameObject->GetComponent<CollisionChecker>()) {
    if (checker->OneTimeCollision) {
      _crashed = true;
      HoldStill();
      return;
    }
    if (_crashed && spot) {
      _crashed = false;
      BackOffThenPlan(kClearDistance, BackOffReversing(*checker));
    }
  }
  switch (_phase) {
    case Phase::WaitForControl: {
      ParkingModeGPManager* manager = ParkingModeGPManager::Instance();
      if (manager && manager->IsIntroRunning()) return;
      if (!spot && manager && manager->ActiveLevel())
        spot = manager->ActiveLevel()->GetComponentInChildren<ParkingSpot>();
      if (!spot) {
        Log::Warning("Parking bot: the level has no parking spot; nothing to drive to");
        _phase = Phase::GaveUp;
        return;
      }
      // Put on a bus that has already hit something: clear of it first.
      auto* checker = _bus->gameObject->GetComponent<CollisionChecker>();
      if (checker && checker->GetHitCountForParking() > 0 && checker->HasContactPoint()) {
        BackOffThenPlan(kClearDistance, BackOffReversing(*checker));
        return;
      }
      MakePlan();
      return;
    }
    case Phase::Drive:
      DriveLeg();
      return;
    case Phase::Turnaround:
      HoldStill();
      _stillTime = speed < kStanding ? _stillTime + Time::DeltaTime() : 0.0f;
      if (_stillTime >= kStandSeconds) {
        ++_leg;
        _phase = Phase::Drive;
      }
      return;
    case Phase::Settle:
      HoldStill();
      _stillTime = speed < kStanding ? _stillTime + Time::DeltaTime() : 0.0f;
      if (_stillTime < kStandSeconds) return;
      if (StandsAligned()) {
        Shift(0.0f);
        _phase = Phase::Park;
        Say(fmt::format("parked after {} plan(s); shifted into P", _attempts));
      } else {
        Log::Info("Parking bot: stopped off the mark; planning again");
        MakePlan();
      }
      return;
    case Phase::BackOff:
      _backOffFrom += speed * Time::DeltaTime();
      if (_backOffFrom < _backOffDistance && !BlockedAhead(_backOffReverse) &&
          (_obstacles.empty() || !AboutToTouch(_backOffReverse))) {
        Drive(0.0f, creepSpeed * 1.5f, _backOffReverse);
        return;
      }
      HoldStill();
      if (speed < kStanding) MakePlan();
      return;
    case Phase::Park:
    case Phase::GaveUp:
      HoldStill();
      return;
  }
}

void ParkingBot::DriveLeg() {
  Leg& leg = _legs[_leg];
  const float remaining = Remaining(leg);
  if (leg.planAgainAtEnd && remaining < 1.0f) {
    MakePlan();
    return;
  }
  if (remaining < 0.15f) {
    _stillTime = 0.0f;
    _phase = _leg + 1 < _legs.size() ? Phase::Turnaround : Phase::Settle;
    return;
  }
  if (AboutToTouch(leg.reverse)) {
    // Off the way by more than its room: stop short, back away and plan from where it stands,
    // as a driver straightens up before a tight bay.
    Log::Info("Parking bot: about to touch an obstacle; backing off to plan again");
    HoldStill();
    BackOffThenPlan(kClearDistance, !leg.reverse);
    return;
  }
  // Backwards the tail swings wide of the track, so slower.
  // A longer wheelbase swings its ends wider for the same lag of the wheel: slower again.
  const float slower = std::min(1.0f, kLookAheadWheelbase / _wheelbase);
  const float cruise = cruiseSpeed * slower * slower;
  const float top = leg.reverse ? cruise * 0.5f : cruise;
  const float target = std::clamp(remaining * 0.5f, creepSpeed, top);
  Drive(PursuitSteer(leg), target, leg.reverse);
}

void ParkingBot::MakePlan() {
  if (++_attempts > maxAttempts) {
    _phase = Phase::GaveUp;
    Say(fmt::format("gave up after {} plans", maxAttempts));
    return;
  }
  _legs.clear();
  _leg = 0;
  // Knocking anything is a crash, so what stands now stands for the whole level.
  _obstacles = ParkingPathPlanner::CollectObstacles(_bus->gameObject);
  if ((_attempts == 1 && PlanLevelWay()) || PlanStraightAlongAxis()) {
    _phase = Phase::Drive;
    return;
  }
  const ParkingPathPlanner::Vehicle vehicle = PlannerVehicle();
  const Vector3 root = _bus->Position();
  const ParkingPathPlanner::Pose start{root.x, root.z, _bus->EulerAngles().y};
  const Vector3 centre = spot->transform->Position();
  const std::vector<ParkingPathPlanner::Box> obstacles = ObstaclesNear(root, centre);
  // A long bus enters its bay straighter: the same few degrees swing its far longer nose
  // into the bay's neighbours.
  ParkingPathPlanner::Settings settings;
  settings.goalHeading /= std::max(1.0f, _wheelbase / kLookAheadWheelbase);
  const auto way = ParkingPathPlanner::Plan(
      start, {centre.x, centre.z}, spot->transform->EulerAngles().y, obstacles, vehicle, settings);
  if (way.size() < 2) {
    // Too far for the search: follow a route round the obstacles for a while and plan again.
    const auto route = ParkingPathPlanner::FieldRoute(start, {centre.x, centre.z},
                                                      spot->transform->EulerAngles().y, obstacles,
                                                      vehicle, {}, kRouteStretch);
    if (route.size() < 3) {
      Log::Info("Parking bot: no way round the obstacles found; driving straight in");
      PlanStraightIn();
    } else {
      std::vector<Vector3> roots;
      std::vector<float> yaws;
      for (size_t i = 0; i < route.size(); ++i) {
        // Each point faces the next one; the last faces on from the one before it.
        const size_t from = i + 1 < route.size() ? i : i - 1;
        const Vector2 d = route[from + 1] - route[from];
        roots.push_back({route[i].x, root.y, route[i].y});
        yaws.push_back(std::atan2(d.x, d.y) * kRadToDeg);
      }
      AddLeg(roots, yaws, false);
      _legs.back().planAgainAtEnd = true;
      --_attempts;  // a stretch of route is not an attempt at the spot
      Log::Info("Parking bot: following a route for {} m before planning the way in",
                kRouteStretch);
    }
  } else {
    // Legs: runs of poses driven in one gear; each leg starts where the last one ended.
    std::vector<Vector3> roots;
    std::vector<float> yaws;
    for (size_t i = 1; i < way.size(); ++i) {
      if (!roots.empty() && way[i].reverse != way[i - 1].reverse) {
        AddLeg(roots, yaws, way[i - 1].reverse);
        roots = {roots.back()};
        yaws = {yaws.back()};
      }
      if (roots.empty()) {
        roots.push_back({way[0].x, root.y, way[0].z});
        yaws.push_back(way[0].yaw);
      }
      roots.push_back({way[i].x, root.y, way[i].z});
      yaws.push_back(way[i].yaw);
    }
    AddLeg(roots, yaws, way.back().reverse);
    Log::Info("Parking bot: a way of {} leg(s) into the spot at {}", _legs.size(), centre);
  }
  _phase = Phase::Drive;
}

ParkingPathPlanner::Vehicle ParkingBot::PlannerVehicle() const {
  ParkingPathPlanner::Vehicle vehicle;
  vehicle.wheelbase = _wheelbase;
  vehicle.rearAxle = _rearAxle;
  vehicle.halfWidth = _bodySize.x * 0.5f;
  vehicle.halfLength = _bodySize.z * 0.5f;
  // A little short of the lock: the bus's own steering lags the wheel.
  vehicle.maxSteer = _controller->maxSteerAngle * 0.85f;
  return vehicle;
}

std::vector<ParkingPathPlanner::Box> ParkingBot::ObstaclesNear(const Vector3& from,
                                                               const Vector3& to) const {
  // The search tests every pose against every box: the lot's far fences and parked rows, well
  // off any way between the bus and the spot, only cost it time.
  const Vector2 a(from.x, from.z), ab = Vector2(to.x, to.z) - a;
  const float length2 = std::max(Vector2::Dot(ab, ab), 1e-6f);
  std::vector<ParkingPathPlanner::Box> near;
  for (const ParkingPathPlanner::Box& box : _obstacles) {
    const float t = std::clamp(Vector2::Dot(box.centre - a, ab) / length2, 0.0f, 1.0f);
    const float off = (box.centre - (a + ab * t)).Magnitude() - box.half.Magnitude();
    if (off < kSearchReach) near.push_back(box);
  }
  return near;
}

bool ParkingBot::AboutToTouch(bool reverse) const {
  // Where the body will be once the bus has stopped from its speed, and a little beyond, still
  // turning as it turns now: a turning bus sweeps its nose and tail sideways.
  const float speed = std::fabs(_controller->speed());
  const float reach = kTouchReach + speed * speed / (2.0f * kTouchBraking);
  const auto* body = _bus->gameObject->GetComponent<Rigidbody>();
  const float yawRate = body ? body->angularVelocity().y * kRadToDeg : 0.0f;
  const float seconds = reach / std::max(speed, kTouchSlowest);
  const ParkingPathPlanner::Vehicle vehicle = PlannerVehicle();
  for (float share : {0.5f, 1.0f}) {
    const Vector3 travel = FlatDirection(_bus->Forward()) * (share * (reverse ? -reach : reach));
    const Vector3 root = _bus->Position() + travel;
    const float yaw = _bus->EulerAngles().y + yawRate * seconds * share;
    if (ParkingPathPlanner::Collides({root.x, root.z, yaw}, _obstacles, vehicle, 0.0f)) {
      return true;
    }
  }
  return false;
}

bool ParkingBot::LegsStayClear() const {
  // The rear axle moves along the bus's heading, so a bus whose axle keeps to a track faces
  // along it; its body is checked every half metre of every leg (the stretch past a leg's end
  // is only the look-ahead's aim).
  constexpr float kSpacing = 0.5f;
  const ParkingPathPlanner::Vehicle vehicle = PlannerVehicle();
  const auto& obstacles = _obstacles;
  for (const Leg& leg : _legs) {
    for (size_t i = 0; i + 2 < leg.track.size(); ++i) {
      const Vector3 a = leg.track[i], ab = leg.track[i + 1] - a;
      const float length = ab.Magnitude();
      if (length < 1e-3f) continue;
      const Vector3 heading = ab / length * (leg.reverse ? -1.0f : 1.0f);
      const float yaw = std::atan2(heading.x, heading.z) * kRadToDeg;
      for (float t = 0.0f; t < length; t += kSpacing) {
        const Vector3 root = a + ab * (t / length) - heading * _rearAxle;
        if (ParkingPathPlanner::Collides({root.x, root.z, yaw}, obstacles, vehicle,
                                         kWayCheckMargin)) {
          return false;
        }
      }
    }
  }
  return true;
}

bool ParkingBot::PlanLevelWay() {
  ParkingModeGPManager* manager = ParkingModeGPManager::Instance();
  Transform* level = manager ? manager->_activeLevel.Get() : nullptr;
  auto* way = level ? level->gameObject->GetComponent<ParkingLevelWay>() : nullptr;
  if (!way || way->waypoints.size() < 2) return false;
  const std::vector<Vector3>& points = way->waypoints;
  const size_t last = points.size() - 1;
  size_t turn = last;  // the point the bus backs up from
  if (way->reverseIn) {
    turn = way->reverseFrom >= 0 ? static_cast<size_t>(way->reverseFrom) : last - 1;
    turn = std::min(turn, last - 1);
  }
  // Each point's heading is the bus's, which points against the travel when it backs up.
  auto leg = [&](size_t from, size_t to, bool reverse) {
    if (to <= from) return;
    std::vector<Vector3> roots(points.begin() + static_cast<long>(from),
                               points.begin() + static_cast<long>(to) + 1);
    std::vector<float> yaws;
    for (size_t i = 0; i < roots.size(); ++i) {
      const size_t a = i + 1 < roots.size() ? i : i - 1;
      const Vector3 d = (roots[a + 1] - roots[a]) * (reverse ? -1.0f : 1.0f);
      yaws.push_back(std::atan2(d.x, d.z) * kRadToDeg);
    }
    // The level's points are where the bus's middle goes, corners and all.
    AddLeg(roots, yaws, reverse, /*trackRoots=*/true);
  };
  if (way->reverseIn) {
    leg(0, turn, false);
    leg(turn, last, true);
  } else {
    // Forwards the designer's corners are cut a little, which a bay between buses does not
    // forgive: the way is driven to its last point before the spot, and the way in from there
    // is planned.
    leg(0, last - 1, false);
    if (!_legs.empty()) _legs.back().planAgainAtEnd = true;
  }
  if (_legs.empty()) return false;
  // The way is laid out for the city bus: a longer bus may sweep what it passes.
  if (!LegsStayClear()) {
    Log::Info(
        "Parking bot: this bus's body would touch an obstacle on the level's way; "
        "planning its own");
    _legs.clear();
    return false;
  }
  Log::Info("Parking bot: the level's way of {} leg(s) into the spot", _legs.size());
  return true;
}

bool ParkingBot::PlanStraightAlongAxis() {
  // The search turns off a line as readily as it keeps to it; a bus on the bay's axis, facing
  // along it, has the one way a long bus can drive without swinging into the bay's neighbours.
  const Vector3 axis = FlatDirection(spot->transform->Forward());
  const Vector3 off = Flat(_bus->Position() - spot->transform->Position());
  const float lateral = std::abs(Vector3::Dot(off, {axis.z, 0.0f, -axis.x}));
  const float facing = std::abs(Vector3::Dot(FlatDirection(_bus->Forward()), axis));
  if (lateral > kOnAxisDistance || facing < kOnAxisDot) return false;
  PlanStraightIn();
  if (LegsStayClear()) {
    Log::Info("Parking bot: on the spot's axis; straight in");
    return true;
  }
  _legs.clear();
  return false;
}

void ParkingBot::PlanStraightIn() {
  const Vector3 centre = spot->transform->Position();
  const Vector3 axis = FlatDirection(spot->transform->Forward());
  const Vector3 root = _bus->Position();
  const Vector3 forward = FlatDirection(_bus->Forward());
  const Vector3 entry = Vector3::Dot(root - centre, axis) > 0.0f ? -axis : axis;
  const bool reverse = Vector3::Dot(forward, entry) < -0.2f;
  const float yaw = std::atan2(entry.x, entry.z) * kRadToDeg + (reverse ? 180.0f : 0.0f);
  AddLeg({root, centre}, {_bus->EulerAngles().y, yaw}, reverse);
}

void ParkingBot::AddLeg(const std::vector<Vector3>& roots, const std::vector<float>& yaws,
                        bool reverse, bool trackRoots) {
  Leg leg;
  leg.reverse = reverse;
  for (size_t i = 0; i < roots.size(); ++i) {
    const float yaw = yaws[i] * kDegToRad;
    const Vector3 heading(std::sin(yaw), 0.0f, std::cos(yaw));
    leg.track.push_back(Flat(roots[i]) + (trackRoots ? Vector3::Zero() : heading * _rearAxle));
  }
  const float endYaw = yaws.back() * kDegToRad;
  const Vector3 heading(std::sin(endYaw), 0.0f, std::cos(endYaw));
  leg.endRoot = Flat(roots.back());
  leg.travel = reverse ? -heading : heading;
  // Past the end, so that the look-ahead has somewhere to aim on the last metres.
  leg.track.push_back(leg.track.back() + leg.travel * (lookAhead + 2.0f));
  _legs.push_back(std::move(leg));
}

ParkingBot::TrackPoint ParkingBot::Project(Leg& leg, const Vector3& ref) {
  // Searched on from where the bus was, a few segments ahead, so that a way that comes back
  // near itself is not skipped along.
  const std::vector<Vector3>& track = leg.track;
  TrackPoint best{leg.progress, 0.0f, std::numeric_limits<float>::max()};
  const size_t last = std::min(track.size() - 1, leg.progress + 4);
  for (size_t i = leg.progress; i < last; ++i) {
    const Vector3 a = track[i], ab = track[i + 1] - track[i];
    const float len2 = std::max(Vector3::Dot(ab, ab), 1e-6f);
    const float t = std::clamp(Vector3::Dot(ref - a, ab) / len2, 0.0f, 1.0f);
    const float d = Vector3::Distance(ref, a + ab * t);
    if (d < best.distance) best = {i, t, d};
  }
  leg.progress = best.segment;
  return best;
}

float ParkingBot::PursuitSteer(Leg& leg) {
  const Vector3 forward = FlatDirection(_bus->Forward());
  const Vector3 right = FlatDirection(_bus->Right());
  // The rear axle follows the track both ways; going backwards, steering right swings the tail
  // to the right, which seen from the tail is a left turn.
  const float axle = _rearAxle;
  const Vector3 ref = Flat(_bus->Position()) + forward * axle;
  const Vector3 heading = leg.reverse ? -forward : forward;
  const Vector3 side = leg.reverse ? -right : right;
  // The nearest point of the track, then lookAhead further along it.
  const std::vector<Vector3>& track = leg.track;
  const TrackPoint near = Project(leg, ref);
  const size_t segment = near.segment;
  const float at = near.at;
  Vector3 goal = track.back();
  // The look-ahead is the city bus's; a longer wheelbase needs a longer one, or the pursuit
  // overcorrects and the bus weaves into the bay's neighbours.
  const float reach = lookAhead * std::max(1.0f, _wheelbase / kLookAheadWheelbase);
  float left = leg.reverse ? reach * 0.75f : reach;
  for (size_t i = segment; i + 1 < track.size(); ++i) {
    const Vector3 a = i == segment ? track[i] + (track[i + 1] - track[i]) * at : track[i];
    const float len = Vector3::Distance(a, track[i + 1]);
    if (len >= left) {
      goal = a + (track[i + 1] - a) * (left / std::max(len, 1e-6f));
      break;
    }
    left -= len;
  }
  const Vector3 toGoal = goal - ref;
  const float alpha = SignedAngle(heading, side, toGoal) * kDegToRad;
  const float distance = std::max(toGoal.Magnitude(), 1.0f);
  float steer = std::atan(2.0f * _wheelbase * std::sin(alpha) / distance) * kRadToDeg;
  if (leg.reverse) steer = -steer;
  const float lock = std::max(_controller->maxSteerAngle, 1.0f);
  return std::clamp(steer / lock, -1.0f, 1.0f);
}

float ParkingBot::Remaining(const Leg& leg) const {
  // Along the track while the last stretch is still ahead, then straight to the end point
  // (negative once past it).
  const float straight = Vector3::Dot(leg.endRoot - Flat(_bus->Position()), leg.travel);
  const size_t lastStretch = leg.track.size() >= 3 ? leg.track.size() - 3 : 0;
  if (leg.progress >= lastStretch) return straight;
  float ahead = 0.0f;
  for (size_t i = leg.progress + 1; i + 1 < leg.track.size() - 1; ++i)
    ahead += Vector3::Distance(leg.track[i], leg.track[i + 1]);
  return std::max(ahead, straight);
}

bool ParkingBot::StandsAligned() const {
  const float distance = Vector3::Distance(spot->transform->Position(), _bus->Position());
  const float dot = Vector3::Dot(spot->transform->Forward(), _bus->Forward());
  return distance < kParkedDistance && std::fabs(dot) > kParkedDot;
}

bool ParkingBot::BackOffReversing(const CollisionChecker& checker) const {
  // The contact's normal points from what was hit towards the bus.
  if (!checker.HasContactPoint()) return !DrivingReverse();
  return Vector3::Dot(_bus->Forward(), checker.GetCollisionContact().normal) < 0.0f;
}

bool ParkingBot::DrivingReverse() const {
  return _controls && _controls->gearButton && _controls->gearButton->input < 0.0f;
}

void ParkingBot::Drive(float steer, float targetSpeed, bool reverse) {
  const float gear = reverse ? -1.0f : 1.0f;
  if (_controls->gearButton && _controls->gearButton->input != gear) Shift(gear);
  const float speed = std::fabs(_controller->speed());
  if (SteeringOnly()) {
    // Holding the wheel drives, letting go brakes: a short let-go whenever the bus runs fast.
    if (speed > targetSpeed + 0.4f) {
      ReleaseWheel();
      return;
    }
    Steer(steer);
    return;
  }
  Steer(steer);
  Pedals(speed<targetSpeed - 0.2f, speed> targetSpeed + 0.6f);
}

void ParkingBot::HoldStill() {
  if (SteeringOnly()) {
    ReleaseWheel();
  } else {
    Pedals(false, true);
  }
}

void ParkingBot::Steer(float input) {
  using Scheme = Torv_MobileButtons::MobileController;
  switch (_controls->SelectedMobileController) {
    case Scheme::SteeringWheel:
      SteerWheelTo(input);
      return;
    case Scheme::TouchScreen: {
      // Each button's input rises while held and falls once let go: hold the side that is short
      // of the wanted turn.
      Torv_UIController* left = _controls->leftButton.Get();
      Torv_UIController* right = _controls->rightButton.Get();
      if (!left || !right) return;
      const float now = right->input - left->input;
      right->OnPress(input > 0.0f && now < input);
      left->OnPress(input < 0.0f && now > input);
      return;
    }
    case Scheme::Gyro:
      // A bot cannot tilt the phone: it picks the next scheme, the wheel.
      _controls->Changecontrol();
      return;
  }
}

void ParkingBot::SteerWheelTo(float input) {
  Torv_UISteeringWheelController* wheel = _controls->steeringWheel.Get();
  if (!wheel || !wheel->eventTrigger || !wheel->steeringWheelRect) return;
  EventTrigger& trigger = *wheel->eventTrigger;
  const Vector2 centre = wheel->steeringWheelRect->ScreenPosition();
  auto fingerAt = [&](float angle) {
    PointerEventData e;
    e.pointerId = 7;
    e.position =
        centre + Vector2(std::sin(angle * kDegToRad), std::cos(angle * kDegToRad)) * kFingerRadius;
    return e;
  };
  // Gripped, the wheel stands at its angle at the grip plus the finger's turn since (the finger
  // stays on the wheel's right half, where turning it clockwise turns the wheel right).
  const float wanted = input * wheel->steeringWheelMaximumsteerAngle;
  float finger = _gripFinger + (wanted - _gripWheel);
  if (!_fingerDown || finger < kFingerMargin || finger > 180.0f - kFingerMargin) {
    if (_fingerDown) trigger.OnPointerUp(fingerAt(_finger));
    _gripFinger = 90.0f;
    _gripWheel = wheel->steeringWheelAngle;
    trigger.OnPointerDown(fingerAt(_gripFinger));
    _fingerDown = true;
    finger = std::clamp(_gripFinger + (wanted - _gripWheel), kFingerMargin, 180.0f - kFingerMargin);
  }
  _finger = finger;
  trigger.OnDrag(fingerAt(_finger));
}

void ParkingBot::ReleaseWheel() {
  if (!_fingerDown || !_controls) return;
  _fingerDown = false;
  if (Torv_UISteeringWheelController* wheel = _controls->steeringWheel.Get()) {
    if (wheel->eventTrigger) {
      PointerEventData e;
      e.pointerId = 7;
      wheel->eventTrigger->OnPointerUp(e);
    }
  }
}

void ParkingBot::Pedals(bool gas, bool brake) {
  if (!_controls) return;
  if (Torv_UIController* pedal = _controls->gasButton.Get()) pedal->OnPress(gas);
  if (Torv_UIController* pedal = _controls->brakeButton.Get()) pedal->OnPress(brake);
}

void ParkingBot::Shift(float gear) {
  if (_controls && _controls->gearButton) _controls->gearButton->ChangeGear(gear);
}

void RegisterParkingBotCommands() {
  Engine::Current().GetConsole().Register(
      "parking.autopark", "the parking bot drives the running level's bus into the spot",
      [](const std::vector<std::string>&) {
        GamePlayManager* level = GamePlayManager::Instance();
        if (!level || !UiModeSelection::IsParking(MainMenuManager::SelectedMode)) {
          return ConsoleResult{false, "no parking level is running"};
        }
        // On the level's host object, as an automatic run puts it: it finds the level's bus.
        if (!level->GetComponent<ParkingBot>()) level->gameObject->AddComponent<ParkingBot>();
        return ConsoleResult{true, "the parking bot drives"};
      });
}

}  // namespace wh
