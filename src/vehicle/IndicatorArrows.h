// Where the turn-indicator state is shown besides the bus's lamps: the level's driving display
// installs itself here, and the vehicle registry hands it every indicator command.
#pragma once

#include "vehicle/Torv_SceneManager.h"

namespace wh {

class IndicatorArrows {
 public:
  static IndicatorArrows* Instance() { return instance_; }
  static void Install(IndicatorArrows* arrows) { instance_ = arrows; }
  // Removes `arrows` only if it is still the one installed.
  static void Uninstall(IndicatorArrows* arrows) {
    if (instance_ == arrows) instance_ = nullptr;
  }

  virtual void BlinkArrow(Torv_SceneManager::Indicator indicator) = 0;

 protected:
  ~IndicatorArrows() = default;

 private:
  static inline IndicatorArrows* instance_ = nullptr;
};

}  // namespace wh
