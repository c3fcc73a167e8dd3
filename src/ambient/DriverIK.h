// A seated figure's hands and feet on their holds: during the figure's IK pass the hand goals
// take the two hand targets and the foot goals the two foot targets, each at full weight. What
// moves the targets (a steering wheel turning under the hands) is up to whoever owns them.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class Animator;
class Transform;

class DriverIK : public Behaviour {
 public:
  bool _setHandIk = true;
  bool _setFootIk = true;
  Animator* _animator = nullptr;
  Transform* _leftHandIk = nullptr;
  Transform* _rightHandIk = nullptr;
  Transform* _leftFootIk = nullptr;
  Transform* _rightFootIk = nullptr;

  void OnAnimatorIK(int layerIndex) override;
};

}  // namespace wh
