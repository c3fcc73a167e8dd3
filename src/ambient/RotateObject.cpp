/*
 * Keeps no angle of its own: each step builds on the transform's current rotation.
 */
#include "ambient/RotateObject.h"

namespace wh {

void RotateObject::Update() {
  transform->Rotate(_rotationAxis);
}

}  // namespace wh
