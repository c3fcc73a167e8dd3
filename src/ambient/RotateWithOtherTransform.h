// Copies another node's pitch onto its object, turned a quarter about the vertical (a part that
// tilts with a hinge whose axis runs across it).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class RotateWithOtherTransform : public Behaviour {
 public:
  Ref<Transform> _refRotationTarnsform;

 protected:
  void Update() override;
};

}  // namespace wh
