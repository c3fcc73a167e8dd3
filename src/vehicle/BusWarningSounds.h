// What the collision checks ask of a bus's own sounds: the near-obstacle warning beep, and
// silencing the reversing and warning sounds when a parking level's bus crashes (and giving
// them back when play continues). The bus's audio component answers it; a bus without one
// simply has no beep.
#pragma once

namespace wh {

class BusWarningSounds {
 public:
  virtual void BusIsNearObstacleWarningBeepHandler(bool isNear) = 0;
  // Switches off the reverse sound source and the warning-beep source, those that are set.
  virtual void DisableReverseAndWarningSources() = 0;
  // Switches them on again, those that are set.
  virtual void EnableReverseAndWarningSources() {}

 protected:
  ~BusWarningSounds() = default;
};

}  // namespace wh
