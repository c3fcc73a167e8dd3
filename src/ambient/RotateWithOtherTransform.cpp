/*
 * The reference's x angle becomes the local z angle: an x of 10 gives (0, 90, 10).
 */
#include "ambient/RotateWithOtherTransform.h"

namespace wh {

void RotateWithOtherTransform::Update() {
  const Transform* reference = _refRotationTarnsform.Get();
  if (!reference) return;
  transform->SetLocalEulerAngles({0.0f, 90.0f, reference->EulerAngles().x});
}

}  // namespace wh
