// Junction entry: a car reaching its decision point asks to cross; it may when its light lets it,
// the lane it leaves onto has room, no car holds or has been granted a crossing path, and, where
// it gives way, no priority car on a crossing path is close.
#include <cmath>

#include "platform/packages/traffic/TrafficSimulation.h"

namespace wh {
namespace {

constexpr float kFarAway = 1e9f;

}  // namespace

float TrafficSimulation::StopLineGap(int index) {
  TrafficCar& car = cars_[static_cast<size_t>(index)];
  const RoadLane& lane = network_.Lane(car.lane);
  float dist = lane.Length() - car.s;
  if (car.next == kNoLane) return dist;  // a dead end without a way on
  if (lane.IsConnector()) return kFarAway;
  float brake = car.speed * car.speed / (2.0f * settings_.comfortableDeceleration);
  if (dist > std::max(brake + 6.0f, 10.0f)) return kFarAway;
  if (car.entryGranted) {
    // A light that changed while the car can still stop well short of the line.
    SignalLight light = network_.LightAtEnd(car.lane);
    bool stopping = light == SignalLight::Red || light == SignalLight::Amber;
    if (!stopping || brake > dist - 1.0f) return kFarAway;
    car.entryGranted = false;
  }
  if (MayEnter(index)) {
    car.entryGranted = true;
    return kFarAway;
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

bool TrafficSimulation::ExitHasRoom(int index, int connector) const {
  const TrafficCar& me = cars_[static_cast<size_t>(index)];
  int exit = network_.Lane(connector).next[0];
  for (const TrafficCar& other : cars_) {
    if (!other.active || other.lane != exit) continue;
    if (other.s - other.length < me.length + settings_.standstillGap && other.speed < 3.0f) {
      return false;
    }
  }
  return true;
}

bool TrafficSimulation::BoxClear(int index, int connector) const {
  const RoadLane& mine = network_.Lane(connector);
  const RoadJunction& j = network_.Junctions()[static_cast<size_t>(mine.junction)];
  uint32_t mask = j.conflicts[static_cast<size_t>(mine.connectorIndex)];
  auto conflicts = [&](int lane) {
    if (lane == kNoLane) return false;
    const RoadLane& l = network_.Lane(lane);
    return l.junction == mine.junction && (mask >> l.connectorIndex & 1u) != 0;
  };
  for (size_t k = 0; k < cars_.size(); ++k) {
    const TrafficCar& other = cars_[k];
    if (!other.active || static_cast<int>(k) == index) continue;
    if (conflicts(other.lane)) return false;
    if (other.entryGranted && conflicts(other.next)) return false;
    if (other.s < other.length && conflicts(other.prevLane)) return false;  // its rear
  }
  return true;
}

bool TrafficSimulation::PriorityCarComing(int index, int connector) const {
  const RoadLane& mine = network_.Lane(connector);
  const RoadJunction& j = network_.Junctions()[static_cast<size_t>(mine.junction)];
  uint32_t mask = j.conflicts[static_cast<size_t>(mine.connectorIndex)];
  for (size_t k = 0; k < cars_.size(); ++k) {
    const TrafficCar& other = cars_[k];
    if (!other.active || static_cast<int>(k) == index || other.next == kNoLane) continue;
    const RoadLane& lane = network_.Lane(other.lane);
    if (lane.IsConnector() || lane.toJunction != mine.junction || lane.giveWay) continue;
    const RoadLane& path = network_.Lane(other.next);
    if ((mask >> path.connectorIndex & 1u) == 0) continue;
    float dist = lane.Length() - other.s;
    if (dist < other.speed * settings_.giveWaySeconds + 5.0f) return true;
  }
  return false;
}

}  // namespace wh
