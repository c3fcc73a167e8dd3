/*
 * Steers the player's bus along the lanes of a road network and offers console commands to switch
 * this on and to check that the bus is within bounds. Each physics step finds the bus, locates it
 * on its current lane, aims at a point ahead and passes steering and throttle to the bus's
 * VehicleInput. Three values carry over between steps: the lane, the lane chosen to follow it, and
 * the distance along the lane. Clearing the lane makes the next step start afresh from the nearest
 * one.
 */
#include "content/world/RoadFollowDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Angles.h"
#include "platform/core/Engine.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

// The console commands capture nothing and reach the driver through this pointer. The driver that
// woke last holds it.
RoadFollowDriver* registered = nullptr;

}  // namespace

void RoadFollowDriver::Awake() {
  registered = this;
  Console& console = Engine::Current().GetConsole();
  console.Register("drive.follow-road", "drive.follow-road on|off: the bus keeps to its lane",
                   [](const std::vector<std::string>& args) -> ConsoleResult {
                     if (!registered) return {false, "no road to follow in this scene"};
                     if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
                       return {false, "usage: drive.follow-road on|off"};
                     }
                     registered->driving = args[0] == "on";
                     // The bus may have been driven elsewhere meanwhile, so the lane is forgotten
                     // and looked up again from where it stands.
                     registered->lane_ = kNoLane;
                     return {true, registered->driving ? "following the road" : "driver off"};
                   });
  console.Register("world.inside", "world.inside: fails when the bus has left the drivable area",
                   [](const std::vector<std::string>&) -> ConsoleResult {
                     Transform* bus = registered ? registered->Bus() : nullptr;
                     if (!bus) return {false, "no bus in a world"};
                     const Vector3 p = bus->Position();
                     const RoadFollowDriver& w = *registered;
                     // The edges count as inside. The height test catches a bus that has dropped
                     // more than a metre below zero.
                     const bool inside = p.x >= w.minX && p.x <= w.maxX && p.z >= w.minZ &&
                                         p.z <= w.maxZ && p.y > -1.0f;
                     return {inside, fmt::format("bus at ({:.1f}, {:.1f}, {:.1f}) {} the world",
                                                 p.x, p.y, p.z, inside ? "inside" : "outside")};
                   });
}

void RoadFollowDriver::OnDestroy() {
  // If a newer driver has already taken over, the commands are its own and must stay registered.
  if (registered != this) return;
  registered = nullptr;
  Console& console = Engine::Current().GetConsole();
  console.Unregister("drive.follow-road");
  console.Unregister("world.inside");
}

// Null when there is no scene manager or no active player vehicle, so callers have to test it.
Transform* RoadFollowDriver::Bus() const {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  return registry ? registry->activePlayerVehicle.Get() : nullptr;
}

void RoadFollowDriver::FixedUpdate() {
  if (!driving || !network) return;
  // Looked up on every step, so a change of the active vehicle is picked up without further
  // wiring.
  Transform* bus = Bus();
  VehicleInput* input = bus ? bus->gameObject->GetComponent<VehicleInput>() : nullptr;
  if (input) Follow(*bus, *input);
}

// Returns the distance along the lane of the point nearest to `p`, judged on the ground plane. The
// result is interpolated within the segment: a quarter of the way between distances 10 and 14
// gives 11. It never goes outside the lane's ends, and a lane with fewer than two points gives 0.
float RoadFollowDriver::Project(const RoadLane& lane, const Vector3& p) const {
  float best = 0.0f, bestD = 1e30f;
  for (size_t i = 0; i + 1 < lane.points.size(); ++i) {
    const Vector3 a = lane.points[i], b = lane.points[i + 1];
    const Vector3 ab{b.x - a.x, 0, b.z - a.z};
    const float len2 = ab.SqrMagnitude();
    const float t =
        len2 > 0 ? std::clamp(Vector3::Dot({p.x - a.x, 0, p.z - a.z}, ab) / len2, 0.f, 1.f) : 0.0f;
    const Vector3 q = a + ab * t;
    const float d = (Vector3{p.x - q.x, 0, p.z - q.z}).SqrMagnitude();
    if (d < bestD) {
      bestD = d;
      best = lane.distances[i] + t * (lane.distances[i + 1] - lane.distances[i]);
    }
  }
  return best;
}

// Picks a random follower where the road branches, or kNoLane at a dead end.
int RoadFollowDriver::ChooseNext(int lane) {
  const std::vector<int>& next = network->Lane(lane).next;
  if (next.empty()) return kNoLane;
  return next[static_cast<size_t>(rng_.Range(0, static_cast<int>(next.size())))];
}

// Carries the distance over lane ends: with 4 m left and 10 m to look ahead, the aim is 6 m into
// the next lane. The first change uses next_, the turn already chosen, so the aim agrees with the
// lane Follow will move to; past that it takes the first follower.
Vector3 RoadFollowDriver::PointAhead(float ahead) {
  int lane = lane_;
  float s = s_ + ahead;
  int next = next_;
  while (s > network->Lane(lane).Length() && next != kNoLane) {
    s -= network->Lane(lane).Length();
    lane = next;
    next = network->Lane(lane).next.empty() ? kNoLane : network->Lane(lane).next.front();
  }
  return network->Lane(lane).PointAt(s);
}

void RoadFollowDriver::Follow(Transform& bus, VehicleInput& input) {
  const Vector3 p = bus.Position();
  if (lane_ == kNoLane) {
    const LanePoint start = network->Nearest(p);
    if (start.lane == kNoLane) return;
    lane_ = start.lane;
    next_ = ChooseNext(lane_);
  }
  s_ = Project(network->Lane(lane_), p);
  // Project cannot give more than the lane's length, so the change happens half a metre before the
  // end. The distance is then measured again on the new lane. At a dead end the bus keeps its
  // lane.
  if (s_ >= network->Lane(lane_).Length() - 0.5f && next_ != kNoLane) {
    lane_ = next_;
    next_ = ChooseNext(lane_);
    s_ = Project(network->Lane(lane_), p);
  }
  const Vector3 aim = PointAhead(lookAhead) - p;
  float off = Yaw(aim) - Yaw(bus.Forward());
  // Wraps the difference so the bus turns the short way: an aim at 170 with a heading of -170
  // differs by 340, which becomes -20.
  off = std::remainder(off, 360.0f);
  const float steer = std::clamp(off / fullSteerAngle, -1.0f, 1.0f);
  const Rigidbody* body = bus.gameObject->GetComponent<Rigidbody>();
  // Speed along the bus's nose, so sideways sliding does not count and reversing is negative.
  const float speed = body ? Vector3::Dot(body->velocity(), bus.Forward()) : 0.0f;
  // Slower through bends, and stopping short of traffic and people ahead.
  float target = cruiseSpeed * (1.0f - 0.5f * std::abs(steer));
  const RoadLane& lane = network->Lane(lane_);
  // Connectors are treated as having no light, so a bus already on one is not held by a signal.
  const SignalLight light = lane.IsConnector() ? SignalLight::Off : network->LightAtEnd(lane_);
  const float toStopLine = lane.Length() - s_;
  if ((light == SignalLight::Red || light == SignalLight::Amber) && toStopLine < 30.0f) {
    // The target falls with distance and reaches zero 4 m before the line: 20 m away allows 8, 10
    // m away allows 3. Amber is handled like red.
    target = std::min(target, std::max(0.0f, toStopLine - 4.0f) * 0.5f);
  }
  const uint32_t ahead = Engine::Current().GetLayers().GetMask({"Traffic", "Human"});
  RaycastHit hit;
  // The sweep starts 5 m ahead of the bus's origin and 1.2 m up, and looks 15 m farther. A hit at
  // 8 m allows a speed of 3, and one at 3 m or less asks for a stop. Taking the minimum lets the
  // strictest of bend, light and obstacle decide.
  if (Physics::SphereCast(p + Vector3{0, 1.2f, 0} + bus.Forward() * 5.0f, 1.2f, bus.Forward(), hit,
                          15.0f, ahead, QueryTriggerInteraction::Ignore, body)) {
    target = std::min(target, std::max(0.0f, hit.distance - 3.0f) * 0.6f);
  }
  // Proportional control: 2 below the target speed or more gives full throttle, and 1 above it
  // gives -0.5.
  const float throttle = std::clamp((target - speed) * 0.5f, -1.0f, 1.0f);
  input.ApplyExternalInput(steer, throttle, true);
}

}  // namespace wh
