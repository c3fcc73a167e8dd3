// Lanes: a car changes lanes to pass a slower one or to reach the lane its exit leaves from,
// overtakes a standing car or bus on a one-lane road when the oncoming lane is clear far
// enough, and the bus is found on the lanes of its road.
#include <algorithm>
#include <cmath>

#include "platform/packages/traffic/TrafficSimulation.h"

namespace wh {

float TrafficSimulation::ChangeRoom(const TrafficCar& car) const {
  float v = car.speed;
  return std::max(3.0f * v, v * v / (2.0f * settings_.comfortableDeceleration)) + 12.0f;
}

void TrafficSimulation::KeepExitReachableAcross(TrafficCar& car) {
  const RoadLane& here = network_.Lane(car.lane);
  if (here.IsConnector()) return;
  // Too late to get over: a way on from this lane will do.
  if (here.Length() - car.s <= ChangeRoom(car)) SetNext(car, ChooseOwnNext(car.lane));
}

void TrafficSimulation::ThinkAboutLanes(int index) {
  TrafficCar& car = cars_[static_cast<size_t>(index)];
  const RoadLane& here = network_.Lane(car.lane);
  if (car.state == TrafficCarState::Hit || here.IsConnector() || car.changeFrom != kNoLane) {
    return;
  }
  if (car.overtaking) {
    // Still behind what it would pass and something comes the other way: back in.
    if (car.lateralTarget < 0.0f && car.s < car.passRear + 0.5f &&
        !OncomingClear(car, car.passFront + 3.0f + car.length)) {
      car.lateralTarget = 0.0f;
    }
    return;
  }
  float gap = 1e9f, speed = 0.0f;
  int who = kNoLeader;
  Leader(index, gap, speed, who);
  if (here.laneCount == 1) {
    if (car.standingTime >= settings_.overtakeAfterSeconds) TryOvertake(index, who);
    return;
  }
  if (car.lateral != 0.0f || here.Length() - car.s <= ChangeRoom(car)) return;
  float there = 0.0f;
  if (car.next != kNoLane && network_.Lane(car.next).IsConnector()) {
    const int source = network_.Lane(car.next).source;
    if (source != car.lane) {
      int target = network_.Lane(source).laneIndex > here.laneIndex ? here.right : here.left;
      if (ChangeIsSafe(index, target, there)) ChangeLane(index, target, false);
      return;
    }
  }
  if (who == kNoLeader || gap > 60.0f || speed > 0.9f * DesiredSpeed(car)) return;
  float best = Follow(car, gap, speed) + settings_.passingGain;
  int choice = kNoLane;
  for (int target : {here.left, here.right}) {
    if (target != kNoLane && ChangeIsSafe(index, target, there) && there > best) {
      best = there;
      choice = target;
    }
  }
  if (choice != kNoLane) ChangeLane(index, choice, true);
}

bool TrafficSimulation::ChangeIsSafe(int index, int target, float& there) const {
  const TrafficCar& me = cars_[static_cast<size_t>(index)];
  const RoadLane& to = network_.Lane(target);
  float d2 = 0.0f;
  const float s = to.Project(network_.Lane(me.lane).PointAt(me.s), d2);
  if (s < me.length + 15.0f || to.Length() - s <= ChangeRoom(me)) return false;
  float aheadGap = 1e9f, aheadSpeed = 0.0f;
  // A car ahead must leave a gap; one behind must not have to brake hard for us.
  auto fits = [&](float front, float length, float speed, const TrafficCar* follower) {
    if (front >= s) {
      float gap = front - length - s;
      if (gap < aheadGap) {
        aheadGap = gap;
        aheadSpeed = speed;
      }
      return gap >= 1.0f;
    }
    float gap = s - me.length - front;
    if (gap < 1.0f) return false;
    if (follower) return Follow(*follower, gap, me.speed) > -settings_.safeDeceleration;
    return gap > 1.5f * speed + 3.0f;  // the bus: how its driver brakes is not ours to know
  };
  for (int j = laneHead_[static_cast<size_t>(target)]; j >= 0; j = nextOnLane_[j]) {
    const TrafficCar& o = cars_[static_cast<size_t>(j)];
    if (o.lane == target && !fits(o.s, o.length, o.speed, &o)) return false;
  }
  for (int j = sideHead_[static_cast<size_t>(target)]; j >= 0; j = nextSide_[j]) {
    const TrafficCar& o = cars_[static_cast<size_t>(j)];
    if (o.changeFrom == target && !fits(o.s + o.changeOffset, o.length, o.speed, &o)) {
      return false;
    }
  }
  for (int k = 0; k < obstacleCount_; ++k) {
    const ObstacleOnLane& o = obstacle_[k];
    if (o.lane == target && !fits(o.front, o.front - o.rear, o.speed, nullptr)) return false;
  }
  there = Follow(me, aheadGap, aheadSpeed);
  return there > -settings_.safeDeceleration;
}

void TrafficSimulation::ChangeLane(int index, int target, bool passing) {
  TrafficCar& car = cars_[static_cast<size_t>(index)];
  const RoadLane& from = network_.Lane(car.lane);
  const RoadLane& to = network_.Lane(target);
  float d2 = 0.0f;
  const float s = to.Project(from.PointAt(car.s), d2);
  car.changeFrom = car.lane;
  car.slow = false;
  car.changeOffset = car.s - s;
  car.lateral += from.offset - to.offset;
  car.lateralTarget = 0.0f;
  car.lane = target;
  car.s = s;
  car.frontSegment = car.rearSegment = 0;
  car.entryGranted = false;
  // Having passed, a car takes whichever way its new lane leads.
  if (passing) SetNext(car, ChooseOwnNext(target));
  car.indicator = to.offset > from.offset ? 1 : -1;
  BucketByLane();  // the next car to think sees this one where it is going
}

bool TrafficSimulation::OncomingClear(const TrafficCar& car, float end) const {
  const RoadLane& here = network_.Lane(car.lane);
  const RoadLane& opposite = network_.Lane(here.oncoming);
  const float distance = std::max(end - car.s, 0.0f) + car.length;
  // Time to get past from a standstill, and to pull out and back in.
  const float seconds = std::sqrt(2.0f * distance / settings_.maxAcceleration) + 4.0f;
  // `front`: where the oncoming thing's front is, along our lane.
  auto clear = [&](float front, float speed) {
    if (front < car.s - car.length - 1.0f) return true;  // gone by already
    return front - end > speed * seconds + 15.0f;
  };
  for (int j = laneHead_[static_cast<size_t>(opposite.id)]; j >= 0; j = nextOnLane_[j]) {
    const TrafficCar& o = cars_[static_cast<size_t>(j)];
    if (o.lane == opposite.id && !clear(opposite.Length() - o.s, o.speed)) return false;
  }
  for (int k = 0; k < obstacleCount_; ++k) {
    const ObstacleOnLane& o = obstacle_[k];
    if (o.lane == opposite.id && !clear(opposite.Length() - o.front, o.speed)) return false;
  }
  // Cars that will turn onto the oncoming lane at the junction ahead.
  if (here.toJunction < 0) return true;
  const RoadJunction& j = network_.Junctions()[static_cast<size_t>(here.toJunction)];
  for (int c : j.connectors) {
    const RoadLane& connector = network_.Lane(c);
    if (connector.next[0] != opposite.id) continue;
    const float beyond = here.Length() + connector.Length();
    for (int k = laneHead_[static_cast<size_t>(c)]; k >= 0; k = nextOnLane_[k]) {
      const TrafficCar& o = cars_[static_cast<size_t>(k)];
      if (o.lane == c && !clear(beyond - o.s, o.speed)) return false;
    }
    const RoadLane& in = network_.Lane(connector.source);
    for (int k = laneHead_[static_cast<size_t>(in.id)]; k >= 0; k = nextOnLane_[k]) {
      const TrafficCar& o = cars_[static_cast<size_t>(k)];
      if (&o == &car || o.lane != in.id || o.next != c) continue;
      if (!clear(beyond + in.Length() - o.s, o.speed)) {
        return false;
      }
    }
  }
  return true;
}

void TrafficSimulation::TryOvertake(int index, int who) {
  TrafficCar& car = cars_[static_cast<size_t>(index)];
  const RoadLane& here = network_.Lane(car.lane);
  if (here.oncoming == kNoLane) return;
  float front = 0.0f, rear = 0.0f, width = 0.0f;
  if (who >= 0) {
    // A car that stands for want of room ahead is in a queue: only a stopped one is passed.
    const TrafficCar& o = cars_[static_cast<size_t>(who)];
    if (o.state != TrafficCarState::Hit || o.lane != car.lane) return;
    front = o.s;
    rear = o.s - o.length;
    width = o.width;
  } else if (who == kObstacleLeader) {
    const ObstacleOnLane* bus = nullptr;
    for (int k = 0; k < obstacleCount_; ++k) {
      const ObstacleOnLane& o = obstacle_[k];
      if (o.lane == car.lane && o.rear > car.s - 0.5f && (!bus || o.rear < bus->rear)) bus = &o;
    }
    if (!bus || bus->speed > 0.3f) return;
    front = bus->front;
    rear = bus->rear;
    width = bus->width;
  } else {
    return;
  }
  const float end = front + 3.0f + car.length;  // where our front is once back in
  if (end > here.Length() - 8.0f) return;       // no room short of the junction: a queue
  // Room to pull back in: nothing just beyond what is passed.
  for (int j = laneHead_[static_cast<size_t>(car.lane)]; j >= 0; j = nextOnLane_[j]) {
    const TrafficCar& o = cars_[static_cast<size_t>(j)];
    if (o.lane != car.lane || j == index || j == who) continue;
    if (o.s > front + 0.5f && o.s - o.length < end + 2.0f) return;
  }
  for (int k = 0; k < obstacleCount_; ++k) {
    const ObstacleOnLane& o = obstacle_[k];
    if (o.lane == car.lane && o.front > front + 0.5f && o.rear < end + 2.0f) return;
  }
  if (!OncomingClear(car, end)) return;
  car.overtaking = true;
  car.slow = false;
  ++overtakers_;
  car.passFront = front;
  car.passRear = rear;
  car.passWidth = width;
  car.lateralTarget = -(here.offset + network_.Lane(here.oncoming).offset);
  car.indicator = -1;
}

void TrafficSimulation::SetObstacle(const Vector3& centre, const Vector3& heading, float length,
                                    float width, float speed) {
  obstacleCount_ = 0;
  obstacleOnRoad_ = false;
  if (network_.RoadLaneCount() == 0) return;
  bool whole = true;  // no part of it out past a lane's end, in a junction
  auto place = [&](int near) {
    const RoadInfo& road = network_.RoadOf(network_.Lane(near));
    for (const std::vector<int>* way : {&road.forward, &road.backward}) {
      for (int id : *way) {
        const RoadLane& lane = network_.Lane(id);
        float d2 = 0.0f;
        const float s = lane.Project(centre, d2);
        const Vector3 h = lane.HeadingAt(s);
        const Vector3 off = centre - lane.PointAt(s);
        const float across = off.x * h.z - off.z * h.x;  // right of the lane positive
        const float mid = s + Vector3::Dot(off, h);
        const float cosine = std::fabs(Vector3::Dot(heading, h));
        const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
        const float halfAlong = 0.5f * (length * cosine + width * sine);
        const float halfAcross = 0.5f * (length * sine + width * cosine);
        // In a bay: beside the kerb lane, along one of its bays.
        if (lane.IsKerbLane() && across > 0.0f && across < 1.5f * lane.width) {
          for (const LaneBay& bay : lane.bays) {
            obstacleOnRoad_ |= mid > bay.start - 2.0f && mid < bay.end + 2.0f;
          }
        }
        // Over the lane's edge by less than a hand's breadth is not in it.
        if (std::fabs(across) >= 0.5f * lane.width + halfAcross - 0.3f) continue;
        if (mid + halfAlong < 0.0f || mid - halfAlong > lane.Length()) continue;
        whole = whole && mid - halfAlong >= 0.0f && mid + halfAlong <= lane.Length();
        if (obstacleCount_ == kMaxObstacleLanes) return;
        ObstacleOnLane& o = obstacle_[obstacleCount_++];
        o.lane = id;
        o.rear = mid - halfAlong;
        o.front = mid + halfAlong;
        o.speed = std::max(0.0f, speed * Vector3::Dot(heading, h));
        o.width = 2.0f * halfAcross;
        obstacleOnRoad_ = true;
      }
    }
  };
  // Off the roads, it has some way to go before it can reach one again.
  const float reach = 0.5f * std::max(length, width);
  Vector3 moved = centre - obstacleSearchedAt_;
  moved.y = 0.0f;
  if (moved.SqrMagnitude() < obstacleClearance_ * obstacleClearance_) return;
  if (obstacleHint_ != kNoLane) place(obstacleHint_);
  if (obstacleOnRoad_) {
    obstacleOnRoad_ = whole;
    return;
  }
  // Lost: look over every lane for the road it is on now.
  LanePoint p = network_.Nearest(centre);
  obstacleHint_ = p.lane;
  if (p.lane != kNoLane) place(p.lane);
  obstacleOnRoad_ = obstacleOnRoad_ && whole;
  if (obstacleCount_ == 0 && p.lane != kNoLane) {
    // Clear of every lane by this much: no need to look again until it has moved as far.
    const float halfRoad = 0.5f * network_.RoadOf(network_.Lane(p.lane)).Width() + 4.0f;
    obstacleSearchedAt_ = centre;
    obstacleClearance_ = std::max(0.0f, p.distance - halfRoad - reach - 2.0f * width);
  }
}

}  // namespace wh
