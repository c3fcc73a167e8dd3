// What the collision checks ask of a bus's own sounds: the near-obstacle warning beep, and
// silencing the reversing and warning sounds while a parking level's bus stands crashed. The bus's
// audio component answers it; a bus without one simply has no beep.
#pragma once

namespace wh {

class BusWarningSounds {
 public:
  virtual void BusIsNearObstacleWarningBeepHandler(bool isNear) = 0;
  // Switches off the reverse sound source and the warning-beep source, those that are set.
  virtual void DisableReverseAndWarningSources() = 0;
  // Switches them on again when the player continues after the crash.
  virtual void EnableReverseAndWarningSources() = 0;

 protected:
  ~BusWarningSounds() = default;
};

}  // namespace wh
