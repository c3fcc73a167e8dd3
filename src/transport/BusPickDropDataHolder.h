// What a bus offers the passengers at a stop: the door's animator, the entrance outside the
// door, the path from the door into the interior (its nodes move with the bus), the node of
// that path a dropped passenger first heads for, and the passenger volumes, live only while a
// door cycle runs.
#pragma once

#include <cstdint>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/packages/waypoints/WaypointsGroup.h"

namespace wh {

class BusPickDropDataHolder : public Behaviour {
 public:
  Ref<GameObject> _passengersStuff;
  Ref<Transform> _enterance;
  Ref<WaypointsGroup> _passengersPathInsideBus;
  int32_t _waypointNumWhileUnborardingPassenger = 0;
  Ref<Animator> _door;

  GameObject* GetPassengersStuff() const { return _passengersStuff.Get(); }
  Transform* GetEnteranceOfBus() const { return _enterance.Get(); }
  WaypointsGroup* GetPassengersPathInsdieBus() const { return _passengersPathInsideBus.Get(); }
  int32_t GetUnboardingPassengerWayNum() const { return _waypointNumWhileUnborardingPassenger; }
  Animator* GetDoor() const { return _door.Get(); }
};

}  // namespace wh
