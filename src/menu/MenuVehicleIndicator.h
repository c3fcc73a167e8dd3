// The hazard lights of a bus standing in the garage: they blink while the bus is shown.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class MenuVehicleIndicator : public Behaviour {
 public:
  Ref<GameObject> _indicatorsParent;
  float _blinkDelay = 0.5f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Blink();
  RoutineHandle _blinkIndicatorCo;
};

}  // namespace wh
