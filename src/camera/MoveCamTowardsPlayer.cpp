#include "camera/MoveCamTowardsPlayer.h"

#include "camera/Torv_Camera.h"
#include "platform/core/MathUtil.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleInput.h"

namespace wh {

void MoveCamTowardsPlayer::MoveCamBehindPlayer(const Vector3& camPosBehindPlayer,
                                               const Vector3& camLookAtVector, float timeRequired,
                                               float delayBeforeMove) {
  DropDesiredTransform();
  RestartRoutine(MoveCamCo,
                 FlyIn(camPosBehindPlayer, camLookAtVector, timeRequired, delayBeforeMove));
}

// The rig's node, also when this sits on the camera under it: moving only the camera would
// leave it offset from the rig once the rig takes over.
Transform* MoveCamTowardsPlayer::Moved() const {
  auto* rig = gameObject->GetComponentInParent<Torv_Camera>();
  return rig ? rig->transform : transform;
}

Routine MoveCamTowardsPlayer::FlyIn(Vector3 camPosBehindPlayer, Vector3 camLookAtVector,
                                    float timeRequired, float delayBeforeMove) {
  Transform* moved = Moved();
  const Vector3 startPosition = moved->Position();
  const Quaternion startRotation = moved->Rotation();
  GameObject* desired = GameObject::Create("DesiredTransform");
  _desiredTransform = desired;
  desired->transform->SetPosition(camPosBehindPlayer);
  desired->transform->SetRotation(
      Quaternion::LookRotation(camLookAtVector - camPosBehindPlayer, Vector3::Up()));
  const Quaternion goalRotation = desired->transform->Rotation();

  co_await WaitForSeconds(delayBeforeMove);
  float spent = 0.0f;
  while (spent <= timeRequired) {
    spent += Time::DeltaTime();
    // A zero duration arrives at once rather than dividing by zero.
    const float t = timeRequired > 0.0f ? spent / timeRequired : 1.0f;
    moved->SetRotation(Quaternion::Slerp(startRotation, goalRotation, t));
    moved->SetPosition(Vector3::Lerp(startPosition, camPosBehindPlayer, t));
    co_await NextFrame();
  }
  DropDesiredTransform();
  HandBackControl();
}

void MoveCamTowardsPlayer::HandBackControl() {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  if (registry) {
    // Enabling the rig resets its current mode from where the fly-in left the camera.
    if (Torv_Camera* rig = registry->activeCamera.Get()) rig->SetEnabled(true);
    if (Transform* bus = registry->activePlayerVehicle.Get()) {
      if (auto* input = bus->GetComponent<VehicleInput>()) input->ApplyExternalBrakes(0.0f);
    }
  }
  if (onMovedBehindPlayer) onMovedBehindPlayer();
}

void MoveCamTowardsPlayer::DropDesiredTransform() {
  if (GameObject* desired = _desiredTransform.Get()) Engine::Current().Destroy(desired);
  _desiredTransform = nullptr;
}

void MoveCamTowardsPlayer::OnDisable() {
  // The routine stops with the object; its helper must not outlive it.
  DropDesiredTransform();
}

}  // namespace wh
