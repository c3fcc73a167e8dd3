// Junction entry: a car reaching its decision point asks to cross; it may when its light lets it,
// the lane it leaves onto has room, no car holds or has been granted a crossing path, and, where
// it gives way, no priority car on a crossing path is close.
#include <cmath>

#include "platform/packages/traffic/TrafficSimulation.h"

namespace wh {

float TrafficSimulation::StopLineGapNear(int index, float dist, float brake) {
  TrafficCar& car = cars_[static_cast<size_t>(index)];
  if (car.entryGranted) {
    // A light that changed while the car can still stop well short of the line.
    SignalLight light = network_.LightAtEnd(car.lane);
    bool stopping = light == SignalLight::Red || light == SignalLight::Amber;
    if (!stopping || brake > dist - 1.0f) return kNoStopLine;
    car.entryGranted = false;
  }
  if (MayEnter(index)) {
    car.entryGranted = true;
    return kNoStopLine;
  }
  return dist - 0.3f;
}

bool TrafficSimulation::MayEnter(int index) const {
  const TrafficCar& car = cars_[static_cast<size_t>(index)];
  const RoadLane& lane = network_.Lane(car.lane);
  SignalLight light = network_.LightAtEnd(car.lane);
  if (light == SignalLight::Red) return false;
  if (light == SignalLight::Amber) {
    float brake = car.speed * car.speed / (2.0f * settings_.comfortableDeceleration);
    if (brake < lane.Length() - car.s - 1.0f) return false;
  }
  if (!ExitHasRoom(index, car.next) || !BoxClear(index, car.next)) return false;
  if (light == SignalLight::Off && lane.giveWay && PriorityCarComing(index, car.next)) {
    return false;
  }
  return true;
}

// These look only at the cars on the junction's own lanes, from the lane buckets of this step.
bool TrafficSimulation::ExitHasRoom(int index, int connector) const {
  const TrafficCar& me = cars_[static_cast<size_t>(index)];
  int exit = network_.Lane(connector).next[0];
  for (int k = laneHead_[static_cast<size_t>(exit)]; k >= 0;
       k = nextOnLane_[static_cast<size_t>(k)]) {
    const TrafficCar& other = cars_[static_cast<size_t>(k)];
    if (other.s - other.length < me.length + settings_.standstillGap && other.speed < 3.0f) {
      return false;
    }
  }
  for (int k = 0; k < obstacleCount_; ++k) {
    const ObstacleOnLane& o = obstacle_[k];
    if (o.lane == exit && o.rear < me.length + settings_.standstillGap && o.speed < 3.0f) {
      return false;
    }
  }
  return true;
}

bool TrafficSimulation::BoxClear(int index, int connector) const {
  const RoadLane& mine = network_.Lane(connector);
  const RoadJunction& j = network_.Junctions()[static_cast<size_t>(mine.junction)];
  uint32_t mask = j.conflicts[static_cast<size_t>(mine.connectorIndex)];
  // A car in a crossing path, or with its rear still in one.
  for (size_t c = 0; c < j.connectors.size(); ++c) {
    if ((mask >> c & 1u) == 0) continue;
    const size_t lane = static_cast<size_t>(j.connectors[c]);
    for (int k = laneHead_[lane]; k >= 0; k = nextOnLane_[static_cast<size_t>(k)]) {
      if (k != index) return false;
    }
    for (int k = leavingHead_[lane]; k >= 0; k = nextLeaving_[static_cast<size_t>(k)]) {
      if (k != index) return false;
    }
  }
  // A car granted a crossing path and still short of it.
  for (int in : j.incoming) {
    for (int k = laneHead_[static_cast<size_t>(in)]; k >= 0;
         k = nextOnLane_[static_cast<size_t>(k)]) {
      const TrafficCar& other = cars_[static_cast<size_t>(k)];
      if (k == index || !other.entryGranted || other.next == kNoLane) continue;
      const RoadLane& path = network_.Lane(other.next);
      if (path.junction == mine.junction && (mask >> path.connectorIndex & 1u) != 0) return false;
    }
  }
  return true;
}

bool TrafficSimulation::PriorityCarComing(int index, int connector) const {
  const RoadLane& mine = network_.Lane(connector);
  const RoadJunction& j = network_.Junctions()[static_cast<size_t>(mine.junction)];
  uint32_t mask = j.conflicts[static_cast<size_t>(mine.connectorIndex)];
  for (int in : j.incoming) {
    const RoadLane& lane = network_.Lane(in);
    if (lane.giveWay) continue;
    for (int k = laneHead_[static_cast<size_t>(in)]; k >= 0;
         k = nextOnLane_[static_cast<size_t>(k)]) {
      const TrafficCar& other = cars_[static_cast<size_t>(k)];
      if (k == index || other.next == kNoLane) continue;
      const RoadLane& path = network_.Lane(other.next);
      if ((mask >> path.connectorIndex & 1u) == 0) continue;
      float dist = lane.Length() - other.s;
      if (dist < other.speed * settings_.giveWaySeconds + 5.0f) return true;
    }
  }
  return false;
}

}  // namespace wh
