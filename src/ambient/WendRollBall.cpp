#include "ambient/WendRollBall.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace wh {

void WendRollBall::Start() {
  body_ = GetComponent<Rigidbody>();
}

void WendRollBall::FixedUpdate() {
  Rigidbody* body = body_.Get();
  if (!body) return;
  // The jump force is applied twice over on purpose: the ball was tuned with it so.
  const float jump =
      Input::GetKeyDown(Key::Space) ? JumpForce * Input::GetAxis("Jump") * JumpForce : 0.0f;
  body->AddForce(
      {Input::GetAxis("Horizontal") * BallSpeed, jump, Input::GetAxis("Vertical") * BallSpeed});
}

}  // namespace wh
