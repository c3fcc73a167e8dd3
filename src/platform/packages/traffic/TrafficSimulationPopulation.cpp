// The ring of traffic around the player: cars appear out of view between the ring's radii on
// free road, and vanish out of view once far away.
#include <algorithm>
#include <cmath>

#include "platform/packages/traffic/TrafficSimulation.h"

namespace wh {

// Without a camera nothing counts as seen, so cars then come and go by distance alone.
bool TrafficSimulation::InView(const Vector3& p) const {
  if (!hasCamera_) return false;
  Vector3 d = p - cameraPosition_;
  const float d2 = d.SqrMagnitude();
  if (d2 > settings_.viewDistance * settings_.viewDistance) return false;
  // Within 3 m a place counts as seen whichever way the camera faces.
  if (d2 < 9.0f) return true;
  // The angle to the camera's axis within the cone's half angle, without a square root.
  const float along = Vector3::Dot(d, cameraForward_);
  const float cone = settings_.viewHalfAngleCos;
  // Squaring loses the sign, so it is tested apart. With a cosine of 0.5 and a place 10 m off,
  // `along` must exceed 5.
  if (cone >= 0.0f) return along > 0.0f && along * along > cone * cone * d2;
  // A half angle over 90 degrees takes in all that is ahead and part of what is behind: at -0.5
  // and 10 m, an `along` of -4 is in view, -6 is not.
  return along >= 0.0f || along * along < cone * cone * d2;
}

// `s` is the car's front, so its centre lies half a length back. Distances are straight lines to
// cars on any lane, so one alongside can block the place too.
bool TrafficSimulation::PlaceIsFree(int lane, float s, const TrafficCarSize& size,
                                    float margin) const {
  Vector3 centre = network_.Lane(lane).PointAt(s - 0.5f * size.length);
  for (size_t j = 0; j < slotsInUse_; ++j) {
    const TrafficCar& other = cars_[j];
    if (!other.active) continue;
    float clearance = 0.5f * (size.length + other.length) + margin;
    if (Vector3::Distance(other.position, centre) < clearance) return false;
  }
  return true;
}

// Returns the slot taken, or -1; the slot is written only once every check has passed.
int TrafficSimulation::SpawnAt(int lane, float s, int kind, bool keepClear) {
  if (lane < 0 || lane >= network_.RoadLaneCount() || kinds_.empty()) return -1;
  auto slot =
      std::find_if(cars_.begin(), cars_.end(), [](const TrafficCar& c) { return !c.active; });
  if (slot == cars_.end()) return -1;
  int index = static_cast<int>(slot - cars_.begin());
  // A slot with a kind of its own overrides the one asked for.
  if (static_cast<size_t>(index) < slotKinds_.size()) kind = slotKinds_[static_cast<size_t>(index)];
  kind = std::abs(kind) % static_cast<int>(kinds_.size());
  const TrafficCarSize& size = kinds_[static_cast<size_t>(kind)];
  const RoadLane& l = network_.Lane(lane);
  float margin = keepClear ? settings_.standstillGap + 4.0f : 0.5f;
  // The whole car must fit on the lane: 4.5 m long on a 50 m lane, its front may be from 4.5 to
  // 49.5.
  if (s < size.length || s > l.Length() - 0.5f || !PlaceIsFree(lane, s, size, margin)) return -1;
  TrafficCar car;
  car.active = true;
  car.kind = kind;
  car.length = size.length;
  car.width = size.width;
  car.speedFactor = rng_.Range(size.minSpeedFactor, size.maxSpeedFactor);
  car.lane = lane;
  car.s = s;
  car.lastStep = tick_;
  car.next = ChooseNext(lane);
  car.afterNext = car.next == kNoLane ? kNoLane : ChooseNext(car.next);
  if (car.next != kNoLane) car.indicator = TurnSign(car.next);
  UpdatePose(car);
  if (spaceCheck_ && !spaceCheck_(car.position, car.heading, car.length, car.width)) return -1;
  *slot = car;
  // Kept within the reserved capacity so that it never allocates; beyond that the car still
  // appears but is not listed.
  if (newCars_.size() < newCars_.capacity()) newCars_.push_back(index);
  ++activeCount_;
  // Must come before BucketByLane, which looks only at slots below this count.
  slotsInUse_ = std::max(slotsInUse_, static_cast<size_t>(index) + 1);
  // Start at a speed it can brake from for whatever is ahead: a queue or the stop line.
  float gap = 1e9f, leaderSpeed = 0.0f;
  int who = kNoLeader;
  // Leader follows the lane lists, so the new car has to be in them first.
  BucketByLane();
  Leader(index, gap, leaderSpeed, who);
  gap = std::min(gap, l.Length() - s);
  float b = settings_.comfortableDeceleration;
  float room = std::max(0.0f, gap - settings_.standstillGap - 1.0f);
  // Braking at b from v takes v * v / (2b): with b = 2 and 16 m of room, at most 8 m/s.
  slot->speed = std::min(0.8f * DesiredSpeed(*slot), std::sqrt(2.0f * b * room));
  return index;
}

int TrafficSimulation::TrySpawnAround() {
  int lanes = network_.RoadLaneCount();
  if (lanes == 0) return -1;
  int lane = rng_.Range(0, lanes);
  float s = rng_.Range(0.0f, network_.Lane(lane).Length());
  Vector3 p = network_.Lane(lane).PointAt(s);
  float d = Vector3::Distance(p, player_);
  if (d < settings_.spawnMinDistance || d > settings_.spawnMaxDistance || InView(p)) return -1;
  return SpawnAt(lane, s, rng_.Range(0, static_cast<int>(kinds_.size())));
}

void TrafficSimulation::Remove(int index) {
  TrafficCar& car = cars_[static_cast<size_t>(index)];
  if (!car.active) return;
  // Must be read before the reset wipes the flag; Leader relies on this count to look for cars
  // head on.
  if (car.overtaking) --overtakers_;
  car = TrafficCar{};
  --activeCount_;
  while (slotsInUse_ > 0 && !cars_[slotsInUse_ - 1].active) --slotsInUse_;
}

void TrafficSimulation::Clear() {
  for (size_t i = 0; i < cars_.size(); ++i) Remove(static_cast<int>(i));
}

void TrafficSimulation::Populate() {
  int surplus = activeCount_ - settings_.targetCount;
  const float despawnSqr = settings_.despawnDistance * settings_.despawnDistance;
  for (size_t i = 0; i < slotsInUse_; ++i) {
    const TrafficCar& car = cars_[i];
    if (!car.active) continue;
    bool far = (car.position - player_).SqrMagnitude() > despawnSqr;
    // Far cars removed count towards the surplus too. A car in view stays, however far or surplus.
    if ((far || surplus > 0) && !InView(car.position)) {
      Remove(static_cast<int>(i));
      --surplus;
    }
  }
  // An empty ring (at the start, after a clear) fills quickly; a thinned one at a trickle.
  int attempts = settings_.spawnAttemptsPerStep;
  // With a target of 40, 19 cars get the tenfold attempts and 20 do not; the number is fixed for
  // the whole step.
  if (2 * activeCount_ < settings_.targetCount) attempts *= 10;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (activeCount_ >= settings_.targetCount) break;
    TrySpawnAround();
  }
}

}  // namespace wh
