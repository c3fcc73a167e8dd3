// Who a car follows: each lane's cars kept rearmost first, so that a car's leader is the next
// car on its lane or the rearmost on the lanes it takes next; besides them the bus, cars still
// reaching into the lane as they change out of it, cars on a way on from the same lane, and
// what comes head on at a car out overtaking.
#include <algorithm>

#include "platform/packages/traffic/TrafficSimulation.h"

namespace wh {

float TrafficSimulation::DistanceAlongPath(const TrafficCar& from, int lane, float s) const {
  if (lane == from.lane) return s - from.s;
  float base = network_.Lane(from.lane).Length() - from.s;
  if (lane == from.next) return base + s;
  if (from.next != kNoLane && lane == from.afterNext) {
    return base + network_.Lane(from.next).Length() + s;
  }
  return 1e9f;
}

void TrafficSimulation::BucketByLane() {
  // The lanes the last step's buckets used, emptied again; at most three per car, so a plain
  // count into the sized list does (no growth checks in this per-step loop).
  for (size_t k = 0; k < bucketedCount_; ++k) {
    const size_t lane = static_cast<size_t>(bucketed_[k]);
    laneHead_[lane] = -1;
    leavingHead_[lane] = -1;
    sideHead_[lane] = -1;
  }
  size_t count = 0;
  for (size_t i = 0; i < slotsInUse_; ++i) {
    const TrafficCar& car = cars_[i];
    if (!car.active) continue;
    bucketed_[count++] = car.lane;
    // Each lane's cars from the rearmost forward: a car's leader on its lane is the next one.
    int* link = &laneHead_[static_cast<size_t>(car.lane)];
    while (*link >= 0 && cars_[static_cast<size_t>(*link)].s < car.s) {
      link = &nextOnLane_[static_cast<size_t>(*link)];
    }
    nextOnLane_[i] = *link;
    *link = static_cast<int>(i);
    if (car.prevLane != kNoLane && car.s < car.length) {
      bucketed_[count++] = car.prevLane;
      int& leaving = leavingHead_[static_cast<size_t>(car.prevLane)];
      nextLeaving_[i] = leaving;
      leaving = static_cast<int>(i);
    }
    if (car.changeFrom != kNoLane) {
      bucketed_[count++] = car.changeFrom;
      int& side = sideHead_[static_cast<size_t>(car.changeFrom)];
      nextSide_[i] = side;
      side = static_cast<int>(i);
    }
  }
  bucketedCount_ = count;
}

namespace {

// Whether a car out in the oncoming lane has left room beside what it passes.
bool ClearBeside(const TrafficCar& me, float otherWidth) {
  return -me.lateral >= 0.5f * (me.width + otherWidth) + 0.2f;
}

}  // namespace

bool TrafficSimulation::Leader(int index, float& gap, float& speed, int& who) const {
  const TrafficCar& me = cars_[static_cast<size_t>(index)];
  gap = 1e9f;
  speed = 0.0f;
  who = kNoLeader;
  auto consider = [&](int j, float rear, float otherSpeed) {
    if (rear < -0.5f * me.length || rear >= gap) return;
    gap = rear;
    speed = otherSpeed;
    who = j;
  };
  auto considerCar = [&](int j, float rear) {
    if (j != index) consider(j, rear, cars_[static_cast<size_t>(j)].speed);
  };
  const RoadLane& here = network_.Lane(me.lane);
  // The car just ahead on the lane; out overtaking, the first beyond what is passed.
  bool aheadOnLane = false;
  for (int j = nextOnLane_[static_cast<size_t>(index)]; j >= 0; j = nextOnLane_[j]) {
    const TrafficCar& other = cars_[static_cast<size_t>(j)];
    if (me.overtaking && other.s <= me.passFront + 0.5f && ClearBeside(me, other.width)) {
      continue;
    }
    considerCar(j, other.s - other.length - me.s);
    aheadOnLane = true;
    break;
  }
  if (!aheadOnLane) {
    // A car turning off into another connector still has its rear on our lane.
    const float laneLength = here.Length();
    for (int j = leavingHead_[static_cast<size_t>(me.lane)]; j >= 0; j = nextLeaving_[j]) {
      const TrafficCar& other = cars_[static_cast<size_t>(j)];
      if (other.prevLane != me.lane || other.lane == me.next) continue;
      considerCar(j, laneLength + other.s - other.length - me.s);
    }
    // Beyond the lane's end, the rearmost car of the next lane that has one.
    int after = me.next == kNoLane ? kNoLane : me.afterNext;
    // A way on from another lane of the road is no part of this car's path yet.
    if (after != kNoLane && network_.Lane(after).IsConnector() &&
        network_.Lane(after).source != me.next) {
      after = kNoLane;
    }
    for (int lane : {me.next, after}) {
      if (lane == kNoLane) break;
      const int j = laneHead_[static_cast<size_t>(lane)];
      if (j < 0) continue;
      const TrafficCar& other = cars_[static_cast<size_t>(j)];
      considerCar(j, DistanceAlongPath(me, lane, other.s) - other.length);
      break;
    }
  }
  // Where two ways on leave one lane they share the first metres: a car that took the other
  // is still in ours until its rear is past them.
  const int way = here.IsConnector() ? me.lane : me.next;
  if (way != kNoLane && (here.IsConnector() || (!aheadOnLane && here.Length() - me.s < 30.0f)) &&
      network_.Lane(way).IsConnector()) {
    const RoadLane& ours = network_.Lane(way);
    const float before = here.IsConnector() ? -me.s : here.Length() - me.s;
    for (int other : network_.Lane(ours.source).next) {
      if (other == way) continue;
      const float shared = network_.Lane(other).sharedStart + 0.5f;
      for (int j = laneHead_[static_cast<size_t>(other)]; j >= 0; j = nextOnLane_[j]) {
        const TrafficCar& car = cars_[static_cast<size_t>(j)];
        const float rear = car.s - car.length;
        if (rear >= shared) break;  // the lane's cars run rearmost first
        considerCar(j, before + rear);
      }
    }
  }
  if (obstacleCount_ > 0) ConsiderObstacle(me, here, consider);
  if (here.IsConnector()) return gap < 1e8f;
  // A car changing lanes still reaches into the lane it leaves, both ways.
  for (int j = sideHead_[static_cast<size_t>(me.lane)]; j >= 0; j = nextSide_[j]) {
    const TrafficCar& other = cars_[static_cast<size_t>(j)];
    if (other.changeFrom == me.lane) {
      considerCar(j, other.s + other.changeOffset - other.length - me.s);
    }
  }
  if (me.changeFrom != kNoLane) {
    for (int j = laneHead_[static_cast<size_t>(me.changeFrom)]; j >= 0; j = nextOnLane_[j]) {
      const TrafficCar& other = cars_[static_cast<size_t>(j)];
      considerCar(j, other.s - me.changeOffset - other.length - me.s);
    }
  }
  // Head on: a car out overtaking meets what comes the other way, and the other way meets it.
  if (here.oncoming != kNoLane && (me.overtaking || overtakers_ > 0)) {
    const float oncomingLength = network_.Lane(here.oncoming).Length();
    for (int j = laneHead_[static_cast<size_t>(here.oncoming)]; j >= 0; j = nextOnLane_[j]) {
      const TrafficCar& other = cars_[static_cast<size_t>(j)];
      if (!(me.overtaking || other.overtaking)) continue;
      float front = oncomingLength - other.s;  // its front, along our lane
      if (front > me.s) consider(j, front - me.s, -other.speed);
    }
  }
  return gap < 1e8f;
}

template <typename Consider>
void TrafficSimulation::ConsiderObstacle(const TrafficCar& me, const RoadLane& here,
                                         Consider& consider) const {
  const int after = me.next == kNoLane ? kNoLane : me.afterNext;
  for (int k = 0; k < obstacleCount_; ++k) {
    const ObstacleOnLane& o = obstacle_[k];
    if (o.lane == me.lane && !here.IsConnector() && me.overtaking &&
        o.front <= me.passFront + 0.5f && ClearBeside(me, o.width)) {
      continue;
    }
    if (o.lane == me.lane || o.lane == me.next || o.lane == after) {
      consider(kObstacleLeader, DistanceAlongPath(me, o.lane, o.rear), o.speed);
    }
  }
}

}  // namespace wh
