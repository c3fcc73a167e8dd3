#include "content/proving/ProvingCamera.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace wh {

void ProvingCamera::Snap() {
  // From the cab the shell would hide the road; from outside the cab is not seen.
  if (target) {
    if (Transform* shell = target->Find("Exterior"))
      shell->gameObject->SetActive(view == View::Chase);
    if (Transform* cab = target->Find("Cab")) cab->gameObject->SetActive(view == View::Interior);
  }
  Place(1.0f);
}

void ProvingCamera::LateUpdate() {
  if (Input::GetKeyDown(Key::C)) {
    view = view == View::Chase ? View::Interior : View::Chase;
    Snap();
    return;
  }
  const float dt = static_cast<float>(Time::DeltaTime());
  Place(lag > 0.0f ? 1.0f - std::exp(-dt * 2.3f / lag) : 1.0f);
}

void ProvingCamera::Place(float t) {
  if (!target) return;
  if (view == View::Interior) {
    transform->SetPosition(target->TransformPoint(driverEye));
    transform->SetRotation(target->Rotation() * Quaternion::Euler(5.0f, 0.0f, 0.0f));
    return;
  }
  // Behind the bus along its heading on the ground plane, so a pitch on the ramp does not
  // swing the camera into the road.
  Vector3 back = target->Forward();
  back.y = 0.0f;
  back = back.SqrMagnitude() > 1e-6f ? back.Normalized() : Vector3::Forward();
  const Vector3 wanted = target->Position() - back * distance + Vector3(0.0f, height, 0.0f);
  transform->SetPosition(Vector3::Lerp(transform->Position(), wanted, t));
  const Vector3 focus = target->Position() + Vector3(0.0f, 1.8f, 0.0f) + back * 4.0f;
  transform->SetRotation(Quaternion::LookRotation(focus - transform->Position(), Vector3::Up()));
}

}  // namespace wh
