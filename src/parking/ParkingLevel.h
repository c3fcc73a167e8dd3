// The level object of a parking level: where the bus starts and where the introductory camera
// move begins. The spot and the obstacles are its children.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class ParkingLevel : public Behaviour {
 public:
  Ref<Transform> _playerVehicleLevelStartPos;
  Ref<Transform> _camPosOnStart;

  Transform* GetLevelStartPlayerPos() const { return _playerVehicleLevelStartPos.Get(); }
  Transform* GetCamPosOnStart() const { return _camPosOnStart.Get(); }
};

}  // namespace wh
