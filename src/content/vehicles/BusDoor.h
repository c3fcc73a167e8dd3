// The front door: two glazed leaves that push out and slide apart, played by an animator whose
// states are "Open" and "Close" (and "Closed", the rest pose it starts in).
#pragma once

#include <memory>

#include "content/vehicles/BusLivery.h"
#include "content/vehicles/BusShape.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"

namespace wh {

class Transform;

inline constexpr float kDoorSwingSeconds = 1.2f;

// The door's states for leaves of the given width (both leaves together).
std::shared_ptr<const AnimatorController> BusDoorController(float doorWidth);
// Builds the "Door" node (leaves "LeafFront" and "LeafRear") on the right side and returns
// its animator.
Animator* BuildBusDoor(Transform* root, const BusShape& shape, const BusLivery& livery);

}  // namespace wh
