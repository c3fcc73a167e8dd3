// A keyboard-rolled ball: each physics step its body is pushed by the horizontal and vertical
// axes, and upwards on the frame the space key goes down.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class Rigidbody;

class WendRollBall : public Behaviour {
 public:
  float BallSpeed = 10.0f;
  float JumpForce = 100.0f;

  void Start() override;
  void FixedUpdate() override;

 private:
  Ref<Rigidbody> body_;
};

}  // namespace wh
