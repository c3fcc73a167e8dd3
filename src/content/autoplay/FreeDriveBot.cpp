/*
 * Drives the player's bus on endless random trips over the world's road network. Every physics
 * step reads the bus, updates the distance and progress marks, plans a new trip if the last one is
 * done, stuck or absent, and passes the lane driver's decision to the bus's input. The route, its
 * path and its junctions belong together and are replaced together in PlanTrip.
 */
#include "content/autoplay/FreeDriveBot.h"

#include <fmt/format.h>

#include <cmath>

#include "content/world/RoadFollowDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

// Draws before the bot settles for a place nearer than the shortest trip.
constexpr int kDraws = 12;
constexpr uint64_t kRandomStream = 9101;

// Height is ignored, so slopes do not add to distances.
float Horizontal(const Vector3& a, const Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

bool FreeDriveBot::FindNetwork() {
  if (finder_) return true;
  // The world's scripted road follower holds the network the world's traffic drives on.
  GameObject* holder = GameObject::Find("Environment/RoadFollowDriver");
  auto* follower = holder ? holder->GetComponent<RoadFollowDriver>() : nullptr;
  // Nothing is stored on failure, so the search is repeated at the next step until the world is
  // there.
  if (!follower || !follower->network) return false;
  network_ = follower->network;
  finder_ = std::make_unique<RouteFinder>(*network_);
  // The draws follow from the engine's seed, so the same seed draws the same sequence.
  random_.Seed(Engine::Current().Options().seed, kRandomStream);
  return true;
}

void FreeDriveBot::FixedUpdate() {
  Transform* bus = BusReader::PlayerBus();
  auto* input = bus ? bus->gameObject->GetComponent<VehicleInput>() : nullptr;
  if (!input || !FindNetwork()) return;
  Drive(*bus, *input);
}

void FreeDriveBot::Drive(Transform& bus, VehicleInput& input) {
  LaneDriver::Bus state;
  if (!reader_.Read(bus, state)) return;
  // Must be set before PlanTrip, which shapes the path to this radius.
  minRadius_ = BusReader::MinimumRadius(state);
  // Comes before the stuck test, because it renews the progress time that the test reads.
  Measure(state.position);
  const double now = Time::SinceStart();
  const bool stuck = now - progressTime_ > kStuckTime;
  float aside = 0.0f;
  const bool arrived =
      !path_.Empty() && path_.Follow(state.position, aside) > path_.Length() - kArrivedShortOf;
  if (path_.Empty() || arrived || stuck) {
    if (stuck && !path_.Empty()) {
      // Counted before the message, so the line includes this trip; its trip number is still the
      // abandoned one.
      ++givenUp_;
      Say("given up: " + Progress());
    }
    // Restarts the stuck timer, giving the new trip its full time even if the bus has not moved.
    progressAt_ = state.position;
    progressTime_ = now;
    if (!PlanTrip(state.position)) {
      // The path is empty now, so planning is tried again at the next step.
      input.ApplyExternalInput(0.0f, -1.0f, true);
      return;
    }
  }
  lastDecision_ = driver.Drive(path_, state, bus.gameObject->GetComponent<Rigidbody>(), &junctions_,
                               network_.get());
  input.ApplyExternalInput(lastDecision_.steer, lastDecision_.throttle, true);
}

bool FreeDriveBot::PlanTrip(const Vector3& from) {
  const std::vector<RoadLane>& lanes = network_->Lanes();
  if (lanes.empty()) return false;
  for (int draw = 0; draw < kDraws; ++draw) {
    const RoadLane& lane =
        lanes[static_cast<size_t>(random_.Range(0, static_cast<int>(lanes.size())))];
    // Connector lanes are no destinations, and the lane must leave room for a place at least
    // kArrivedShortOf along it.
    if (lane.IsConnector() || lane.Length() < 2.0f * kArrivedShortOf) continue;
    const Vector3 place = lane.PointAt(random_.Range(kArrivedShortOf, lane.Length()));
    // The first 11 of the 12 draws insist on a long trip; the last accepts a nearer place. A
    // rejected draw still uses up its turn, so planning can fail.
    if (draw + 1 < kDraws && Horizontal(place, from) < kShortestTrip) continue;
    if (!finder_->Find(from, place, route_) || route_.points.size() < 2) continue;
    // A shorter route would count as arrived almost at once.
    if (route_.length < 2.0f * kArrivedShortOf) continue;
    path_.Assign(route_.points, minRadius_);
    // Needs the path just assigned, so the order of these two matters.
    junctions_.Assign(*network_, route_, path_);
    ++trips_;
    Say(fmt::format(
        "trip {}: from ({:.0f}, {:.0f}) to ({:.0f}, {:.0f}), {:.0f} m of road, {} lanes", trips_,
        from.x, from.z, place.x, place.z, route_.length, route_.lanes.size()));
    return true;
  }
  // Drops the old trip, so that Drive sees an empty path and does not follow a finished one.
  path_.Clear();
  junctions_.Clear();
  return false;
}

void FreeDriveBot::Measure(const Vector3& position) {
  // The first reading has no predecessor; without the flag the leap from the initial `last_` would
  // count as driven.
  if (seen_) distance_ += Horizontal(position, last_);
  last_ = position;
  seen_ = true;
  // Measured in a straight line from the last mark, so a bus circling on the spot still counts as
  // stuck.
  if (Horizontal(position, progressAt_) > kStuckDistance) {
    progressAt_ = position;
    progressTime_ = Time::SinceStart();
  }
}

std::string FreeDriveBot::Progress() const {
  std::string where = "no bus";
  if (const Transform* bus = BusReader::PlayerBus()) {
    const Vector3 p = bus->Position();
    where = fmt::format("the bus at ({:.0f}, {:.0f}, {:.0f}) doing {:.1f} m/s for {:.1f} m/s", p.x,
                        p.y, p.z, BusReader::Speed(*bus), lastDecision_.targetSpeed);
  }
  return fmt::format("trip {}, {:.2f} km driven, {} trips given up, {}", trips_, distance_ / 1000.0,
                     givenUp_, where);
}

}  // namespace wh
