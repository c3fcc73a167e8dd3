// The level object of a pick-and-drop level: it only holds where the bus starts.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class PickDropLevel : public Behaviour {
 public:
  Ref<Transform> _playerVehicleLevelStartPos;

  Transform* GetLevelStartPlayerPos() const { return _playerVehicleLevelStartPos.Get(); }
};

}  // namespace wh
