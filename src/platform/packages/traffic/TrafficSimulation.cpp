// Driving: the intelligent driver model for following and free road, speed for bends, moving
// along the chosen lanes, and the body's pose from its front and rear on the path.
#include "platform/packages/traffic/TrafficSimulation.h"

#include <algorithm>
#include <cmath>

namespace wh {

const char* TrafficCarStateName(TrafficCarState state) {
  switch (state) {
    case TrafficCarState::Driving:
      return "driving";
    case TrafficCarState::Queuing:
      return "queuing";
    case TrafficCarState::StoppedAtLight:
      return "stopped at light";
    case TrafficCarState::GivingWay:
      return "giving way";
    case TrafficCarState::Hit:
      return "hit";
  }
  return "?";
}

TrafficSimulation::TrafficSimulation(const RoadNetwork& network, TrafficSettings settings,
                                     uint64_t seed)
    : network_(network),
      settings_(settings),
      rng_(seed),
      brakingScale_(2.0f * std::sqrt(settings.maxAcceleration * settings.comfortableDeceleration)) {
  cars_.resize(static_cast<size_t>(settings_.capacity));
  accelerations_.resize(cars_.size());
  hardGaps_.resize(cars_.size());
  carDts_.resize(cars_.size());
  poseChanges_.resize(cars_.size());
  newCars_.reserve(cars_.size());
  laneHead_.assign(network.Lanes().size(), -1);
  leavingHead_.assign(network.Lanes().size(), -1);
  nextOnLane_.assign(cars_.size(), -1);
  nextLeaving_.assign(cars_.size(), -1);
  sideHead_.assign(network.Lanes().size(), -1);
  nextSide_.assign(cars_.size(), -1);
  bucketed_.assign(3 * cars_.size(), kNoLane);
  overlapOrder_.reserve(cars_.size());
  overlapListed_.assign(cars_.size(), 0);
  SetTargetCount(settings_.targetCount);
}

void TrafficSimulation::SetTargetCount(int count) {
  settings_.targetCount = std::clamp(count, 0, settings_.capacity);
}

void TrafficSimulation::SetCamera(const Vector3& position, const Vector3& forward) {
  cameraPosition_ = position;
  cameraForward_ = forward.Normalized();
  hasCamera_ = true;
}

void TrafficSimulation::Step(float dt) {
  Drive(dt);
  Populate();
}

float TrafficSimulation::DesiredSpeed(const TrafficCar& car) const {
  float desired = 0.0f, brake = 0.0f;
  BendLimits(car, desired, brake);
  return desired;
}

void TrafficSimulation::BendLimits(const TrafficCar& car, float& desired, float& brake) const {
  const RoadLane& lane = network_.Lane(car.lane);
  const float factor = car.speedFactor;
  const float v0 = std::min(lane.speedLimit * factor, lane.curveSpeed);
  const float twoB = 2.0f * settings_.comfortableDeceleration;
  const float v2 = car.speed * car.speed;
  float v0Squared = v0 * v0;
  float need = settings_.maxAcceleration;
  float ahead = lane.Length() - car.s;
  // The next lane and the one after, as far as they are chosen.
  auto bend = [&](const RoadLane& n) {
    const float limit = std::min(n.curveSpeed, n.speedLimit * factor);
    const float limit2 = limit * limit;
    // The wish: to enter the bend at its speed with comfortable braking.
    v0Squared = std::min(v0Squared, limit2 + twoB * ahead);
    // The need: aimed a little under the bend's speed and short of its start, so that a
    // step's lag stays inside.
    const float vc2 = 0.9025f * limit * limit;
    if (vc2 < v2) need = std::min(need, (vc2 - v2) / (2.0f * std::max(ahead - 1.0f, 0.5f)));
  };
  if (car.next != kNoLane) {
    const RoadLane& next = network_.Lane(car.next);
    bend(next);
    if (car.afterNext != kNoLane) {
      ahead += next.Length();
      bend(network_.Lane(car.afterNext));
    }
  }
  desired = std::max(v0Squared == v0 * v0 ? v0 : std::sqrt(v0Squared), 1.0f);
  brake = std::max(need, -settings_.maxDeceleration);
}

float TrafficSimulation::Follow(const TrafficCar& car, float gap, float leaderSpeed) const {
  return FollowAt(car, gap, leaderSpeed, DesiredSpeed(car));
}

float TrafficSimulation::FollowAt(const TrafficCar& car, float gap, float leaderSpeed,
                                  float desired) const {
  const TrafficSettings& p = settings_;
  float v = car.speed;
  float r = v / desired;
  float free = 1.0f - (r * r) * (r * r);
  float interaction = 0.0f;
  if (gap < p.lookAhead) {
    float dv = v - leaderSpeed;
    float wanted = p.standstillGap + std::max(0.0f, v * p.timeHeadway + v * dv / brakingScale_);
    float g = std::max(gap, 0.1f);
    interaction = (wanted / g) * (wanted / g);
  }
  return std::clamp(p.maxAcceleration * (free - interaction), -p.maxDeceleration,
                    p.maxAcceleration);
}

bool TrafficSimulation::SlowStepping(const TrafficCar& car, float slowSqr) const {
  return car.changeFrom == kNoLane && car.lateralTarget == 0.0f && car.lateral == 0.0f &&
         overtakers_ == 0 && (car.position - player_).SqrMagnitude() > slowSqr &&
         !InView(car.position);
}

void TrafficSimulation::Drive(float baseDt) {
  BucketByLane();
  // Each car thinks about its lanes every few steps, by turns.
  constexpr int kThinkEvery = 10;
  const float slowSqr = settings_.slowStepDistance * settings_.slowStepDistance;
  for (size_t i = static_cast<size_t>(tick_ % kThinkEvery); i < slotsInUse_; i += kThinkEvery) {
    if (!cars_[i].active) continue;
    ThinkAboutLanes(static_cast<int>(i));
    cars_[i].slow = SlowStepping(cars_[i], slowSqr);
  }
  const int now = ++tick_;
  const int every = std::max(1, settings_.slowStepEvery);
  for (size_t i = 0; i < slotsInUse_; ++i) {
    TrafficCar& car = cars_[i];
    carDts_[i] = 0.0f;
    poseChanges_[i] = 0;
    if (!car.active) continue;
    // Far from the player and out of view, a car moves every few steps, by turns, over the
    // time since it last moved.
    if (car.slow && (now + static_cast<int>(i)) % every != 0) continue;
    const int waited = now - car.lastStep;
    const float dt = waited <= 1 ? baseDt : baseDt * static_cast<float>(std::min(waited, every));
    carDts_[i] = dt;
    poseChanges_[i] = kPoseStepped;
    car.lastStep = now;
    if (car.state == TrafficCarState::Hit) {
      car.hitTimer -= dt;
      accelerations_[i] = -settings_.maxDeceleration;
      hardGaps_[i] = 0.0f;
      if (car.hitTimer <= 0.0f) car.state = TrafficCarState::Driving;
      continue;
    }
    float gap = 1e9f, leaderSpeed = 0.0f;
    int who = kNoLeader;
    bool queued = Leader(static_cast<int>(i), gap, leaderSpeed, who);
    TrafficCarState state = TrafficCarState::Driving;
    // Pulling out past what it overtakes, the car's cast still finds that for a while.
    bool passing = car.overtaking && car.sensedGap < car.passFront - car.s + 0.5f &&
                   -car.lateral < 0.6f * network_.Lane(car.lane).width;
    if (car.sensedGap < gap && !passing) {
      gap = car.sensedGap;
      leaderSpeed = car.sensedSpeed;
      queued = true;
    }
    car.sensedGap = 1e9f;
    bool standing = queued && car.speed < 0.3f && leaderSpeed < 0.3f && who != kNoLeader;
    car.standingTime = standing ? car.standingTime + dt : 0.0f;
    KeepExitReachable(car);
    float hard = gap;
    // A stop line is not a car: drivers pull up close to it rather than a car's gap short.
    float lineGap = StopLineGap(static_cast<int>(i));
    float lineAsCar = lineGap + settings_.standstillGap - 0.8f;
    if (lineAsCar < gap) {
      gap = lineAsCar;
      hard = lineGap;
      leaderSpeed = 0.0f;
      queued = false;
      state = network_.LightAtEnd(car.lane) == SignalLight::Off ? TrafficCarState::GivingWay
                                                                : TrafficCarState::StoppedAtLight;
    }
    if (queued && gap < settings_.standstillGap + car.speed * settings_.timeHeadway + 2.0f) {
      state = TrafficCarState::Queuing;
    }
    car.state = state;
    float desired = 0.0f, bend = 0.0f;
    BendLimits(car, desired, bend);
    accelerations_[i] = std::min(FollowAt(car, gap, leaderSpeed, desired), bend);
    hardGaps_[i] = std::min(hard, lineGap);
  }
  for (size_t i = 0; i < slotsInUse_; ++i) {
    if (carDts_[i] == 0.0f) continue;
    TrafficCar& car = cars_[i];
    car.acceleration = accelerations_[i];
    // A standing car keeps its pose.
    if (Advance(car, carDts_[i], hardGaps_[i])) poseChanges_[i] |= UpdatePose(car);
  }
}

bool TrafficSimulation::Advance(TrafficCar& car, float dt, float hardGap) {
  float v = std::max(0.0f, car.speed + car.acceleration * dt);
  float ds = 0.5f * (car.speed + v) * dt;
  // Never into the car ahead: what the model cannot brake for in one step is not driven.
  float room = std::max(0.0f, hardGap - 0.2f);
  if (ds > room) {
    ds = room;
    v = std::min(v, ds / dt);
  }
  car.speed = v;
  car.s += ds;
  const bool aside = car.lateral != car.lateralTarget;
  if (aside || car.overtaking) MoveSideways(car, dt);
  if (ds <= 0.0f) return aside;
  while (car.lane != kNoLane && car.s > network_.Lane(car.lane).Length()) {
    if (car.next == kNoLane) {
      car.s = network_.Lane(car.lane).Length();
      car.speed = 0.0f;
      break;
    }
    car.s -= network_.Lane(car.lane).Length();
    car.prevLane = car.lane;
    car.lane = car.next;
    car.next = car.afterNext;
    car.afterNext = car.next == kNoLane ? kNoLane : ChooseNext(car.next);
    car.entryGranted = false;
    car.changeFrom = kNoLane;
    if (car.overtaking) {
      car.overtaking = false;
      --overtakers_;
    }
    car.lateralTarget = 0.0f;
    car.indicator = 0;
    if (car.next != kNoLane && network_.Lane(car.next).IsConnector()) {
      car.indicator = TurnSign(car.next);
    } else if (network_.Lane(car.lane).IsConnector()) {
      car.indicator = TurnSign(car.lane);
    }
  }
  return true;
}

int TrafficSimulation::ChooseOwnNext(int lane) {
  const std::vector<int>& next = network_.Lane(lane).next;
  if (next.empty()) return kNoLane;
  return next[static_cast<size_t>(rng_.Range(0, static_cast<int>(next.size())))];
}

int TrafficSimulation::ChooseNext(int lane) {
  const RoadLane& here = network_.Lane(lane);
  if (here.IsConnector() || here.laneCount == 1) return ChooseOwnNext(lane);
  const int leftmost = lane - here.laneIndex;
  int ways = 0;
  for (int k = 0; k < here.laneCount; ++k)
    ways += static_cast<int>(network_.Lane(leftmost + k).next.size());
  if (ways == 0) return kNoLane;
  int pick = rng_.Range(0, ways);
  for (int k = 0;; ++k) {
    const std::vector<int>& next = network_.Lane(leftmost + k).next;
    if (pick < static_cast<int>(next.size())) return next[static_cast<size_t>(pick)];
    pick -= static_cast<int>(next.size());
  }
}

void TrafficSimulation::SetNext(TrafficCar& car, int next) {
  car.next = next;
  car.afterNext = next == kNoLane ? kNoLane : ChooseNext(next);
  if (car.changeFrom == kNoLane && !car.overtaking) {
    car.indicator = next != kNoLane && network_.Lane(next).IsConnector() ? TurnSign(next) : 0;
  }
}

void TrafficSimulation::MoveSideways(TrafficCar& car, float dt) {
  // Past what it overtook with room to spare: back into the lane, signalling right.
  if (car.overtaking && car.lateralTarget < 0.0f && car.s - car.length > car.passFront + 2.0f) {
    car.lateralTarget = 0.0f;
    car.indicator = 1;
  }
  if (car.lateral == car.lateralTarget) return;
  float step = settings_.lateralSpeed * dt;
  float d = car.lateralTarget - car.lateral;
  car.lateral = std::fabs(d) <= step ? car.lateralTarget : car.lateral + std::copysign(step, d);
  // Once the body is out of the lane it left, that lane's cars no longer need to see it.
  const float halfLane = 0.5f * network_.Lane(car.lane).width;
  if (car.changeFrom != kNoLane && std::fabs(car.lateral) + 0.5f * car.width < halfLane - 0.1f) {
    car.changeFrom = kNoLane;
    SetNext(car, car.next);
  }
  if (car.overtaking && car.lateral == 0.0f && car.lateralTarget == 0.0f) {
    car.overtaking = false;
    --overtakers_;
    SetNext(car, car.next);
  }
}

int TrafficSimulation::TurnSign(int connector) const {
  const RoadLane& c = network_.Lane(connector);
  Vector3 a = c.HeadingAt(0.0f), b = c.HeadingAt(c.Length());
  float cross = a.z * b.x - a.x * b.z;  // positive turning right in our frame
  if (std::fabs(cross) < 0.3f) return 0;
  return cross > 0.0f ? 1 : -1;
}

namespace {

// The lane's point at `s`, as RoadLane::PointAt finds it, but walking from the segment `hint`
// (the last step's) instead of searching the whole polyline; `hint` is left on the segment used.
Vector3 PointFrom(const RoadLane& lane, float s, int& hint) {
  const std::vector<Vector3>& points = lane.points;
  const std::vector<float>& d = lane.distances;
  if (points.size() < 2) return points.empty() ? Vector3::Zero() : points[0];
  s = std::clamp(s, 0.0f, lane.Length());
  const int last = static_cast<int>(d.size()) - 2;
  int i = std::clamp(hint, 0, last);
  while (i < last && d[static_cast<size_t>(i) + 1] <= s) ++i;
  while (i > 0 && d[static_cast<size_t>(i)] > s) --i;
  hint = i;
  size_t k = static_cast<size_t>(i);
  float span = d[k + 1] - d[k];
  float t = span > 0.0f ? (s - d[k]) / span : 0.0f;
  return Vector3::LerpUnclamped(points[k], points[k + 1], t);
}

}  // namespace

Vector3 TrafficSimulation::PathPoint(const TrafficCar& car, float s, int& hint) const {
  if (s < 0.0f && car.prevLane != kNoLane) {
    const RoadLane& prev = network_.Lane(car.prevLane);
    return PointFrom(prev, prev.Length() + s, hint);
  }
  return PointFrom(network_.Lane(car.lane), s, hint);
}

uint8_t TrafficSimulation::UpdatePose(TrafficCar& car) const {
  const RoadLane& lane = network_.Lane(car.lane);
  const float rearS = car.s - car.length;
  const bool centred = car.lateral == 0.0f && car.lateralTarget == 0.0f;
  // Mostly the front and rear lie on the segment the front was on last: the body lies along it.
  const size_t k = static_cast<size_t>(car.frontSegment);
  if (centred && k < lane.directions.size() && rearS >= lane.distances[k] &&
      car.s <= lane.distances[k + 1]) {
    const Vector3& along = lane.directions[k];
    car.rearSegment = car.frontSegment;
    car.position = lane.points[k] + along * (car.s - 0.5f * car.length - lane.distances[k]);
    const uint8_t turned = car.heading != along ? kPoseTurned : 0;
    car.heading = along;
    return kPoseMoved | turned;
  }
  Vector3 front = PathPoint(car, car.s, car.frontSegment);
  Vector3 rear = PathPoint(car, rearS, car.rearSegment);
  if (!centred) {
    Vector3 along = (front - rear).Normalized();
    Vector3 right{along.z, 0.0f, -along.x};
    // The front leads the way sideways, so the body turns into the move.
    float lead = std::clamp(car.lateralTarget - car.lateral, -0.5f, 0.5f);
    front += right * (car.lateral + lead);
    rear += right * car.lateral;
  }
  car.position = (front + rear) * 0.5f;
  Vector3 d = front - rear;
  if (d.SqrMagnitude() <= 1e-4f) return kPoseMoved;
  const Vector3 heading = d.Normalized();
  const uint8_t turned = car.heading != heading ? kPoseTurned : 0;
  car.heading = heading;
  return kPoseMoved | turned;
}

void TrafficSimulation::ReportHit(int index) {
  TrafficCar& car = cars_[static_cast<size_t>(index)];
  if (!car.active) return;
  car.state = TrafficCarState::Hit;
  car.speed = 0.0f;
  car.hitTimer = settings_.hitWaitSeconds;
}

void TrafficSimulation::SetSensed(int index, float gap, float speed) {
  TrafficCar& car = cars_[static_cast<size_t>(index)];
  car.sensedGap = gap;
  car.sensedSpeed = speed;
}

void TrafficSimulation::SetSpeed(int index, float speed) {
  cars_[static_cast<size_t>(index)].speed = std::max(0.0f, speed);
}

void TrafficSimulation::SteerInto(int index, int next) {
  SetNext(cars_[static_cast<size_t>(index)], next);
}

}  // namespace wh
