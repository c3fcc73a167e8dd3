/*
 * Turns the object about its own Y axis, scaled by frame time: 120 degrees per second makes a full
 * turn in three seconds at any frame rate.
 */
#include "content/world/PickupSpin.h"

#include "platform/core/Engine.h"

namespace wh {

void PickupSpin::Update() {
  transform->SetLocalRotation(transform->LocalRotation() *
                              Quaternion::Euler(0.0f, degreesPerSecond * Time::DeltaTime(), 0.0f));
}

}  // namespace wh
