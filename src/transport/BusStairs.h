// A passenger volume inside the bus (the door stairs, the entrance, the seat area): passing
// through it switches a passenger's walk to the stairs clip, shrinks or grows it, starts its
// seat search, and at the entrance greets the driver or sends a dropped passenger on its way.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class BusStairs : public Behaviour {
 public:
  bool _makeScaleAdjustment = false;
  bool _findSeat = false;
  bool _isBusEnterance = false;
  Ref<Transform> _seats;
  bool _shouldUseStairs = false;
  // Seconds since the last line spoken at this entrance.
  float timeToSayHello = 0.0f;

  void Update() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace wh
