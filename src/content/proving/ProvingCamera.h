// The proving ground's player camera until the camera rig takes the bus over: a chase view
// behind and above the bus, and the driver's view from the cab. C switches between them.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class ProvingCamera : public Behaviour {
 public:
  enum class View { Chase, Interior };
  // The view a new proving ground starts in (the command line's --view).
  static inline View StartView = View::Chase;

  // Set in the scene (the target is set when the bus is spawned).
  Transform* target = nullptr;
  View view = View::Chase;
  float distance = 15.0f;
  float height = 5.5f;
  // Seconds for the chase view to close most of the gap to where it should be.
  float lag = 0.25f;
  // The driver's eye in the bus's own space.
  Vector3 driverEye{-0.6f, 2.2f, 4.3f};

  // Jumps to the view's place at once (after a spawn or a switch).
  void Snap();

 protected:
  void LateUpdate() override;

 private:
  void Place(float t);
};

}  // namespace wh
