/*
 * Turns drags into an orbit around the followed transform. OnDrag moves the wanted angles, and
 * LateUpdate eases a second pair towards them, places the rig from that pair and then limits the
 * wanted angles. ChangeTarget switches between close-up and overview by swapping the followed
 * transform, while Update handles only the camera's on/off state and field of view.
 */
#include "menu/GarageCamera.h"

#include "platform/core/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerEventData.h"
#include "state/MainMenuManager.h"

namespace wh {

void GarageCamera::Awake() {
  if (!thisCam) thisCam = GetComponentInChildren<Camera>(true);
  smoothOrbitOrgSpeed = smoothOrbitSpeed;
  orgOrbitMinY = minOrbitY;
  orgOrbitMaxY = maxOrbitY;
}

void GarageCamera::OnDrag(const PointerEventData& data) {
  // With the default speeds, a delta of 100 turns the orbit by 100 * 7.5 * 0.02 = 15 degrees
  // sideways, or 100 * 5 * 0.02 = 10 degrees in pitch.
  orbitX += data.delta.x * orbitXSpeed * 0.02f;
  orbitY -= data.delta.y * orbitYSpeed * 0.02f;
  orbitResetTimer = 0.0f;
}

void GarageCamera::ChangeTarget(bool toDynamic) {
  if (!useOrbitInTPSCameraMode) return;
  if (toDynamic) {
    smoothOrbitSpeed = smoothOrbitOrgSpeed;
    playerCar = dynamicTarget;
    if (MainMenuManager* menu = MainMenuManager::Instance()) menu->VehicleView(true);
  } else {
    // The overview eases five times as fast as the default close-up speed of 4. The menu is not
    // told on this path, because MainMenuFlow::VehicleView(false) is itself a caller of it.
    smoothOrbitSpeed = 20.0f;
    playerCar = staticTarget;
    ResetCamera();
  }
}

void GarageCamera::AutoComeOutOfVehicleView() {
  if (MainMenuManager* menu = MainMenuManager::Instance()) menu->AutoComeOutVehicleView();
}

void GarageCamera::ResetCamera() {
  if (thisCam) {
    thisCam->transform->SetLocalPosition(Vector3::Zero());
    thisCam->transform->SetLocalRotation(Quaternion::Identity());
    thisCam->orthographic = false;
  }
  if (pivot) {
    pivot->SetLocalPosition(collisionPos);
    pivot->SetLocalRotation(collisionRot);
  }
  // The eased angles are cleared along with the wanted ones; otherwise the overview would still
  // swing out of the last drag.
  orbitX = orbitY = oldOrbitX = oldOrbitY = 0.0f;
  transform->SetParent(nullptr, true);
  targetFieldOfView = TPSMaximumFOV;
}

void GarageCamera::Update() {
  if (!thisCam) return;
  if (!isRendering) {
    thisCam->gameObject->SetActive(false);
    return;
  }
  thisCam->gameObject->SetActive(true);
  thisCam->fieldOfView =
      Mathf::Lerp(thisCam->fieldOfView, targetFieldOfView, 20.0f * Time::DeltaTime());
}

void GarageCamera::LateUpdate() {
  if (!playerCar || !playerCar->gameObject->ActiveInHierarchy()) return;
  Follow();
  if (useOrbitInTPSCameraMode) ClampOrbit();
}

void GarageCamera::Follow() {
  if (stopFollowing) return;
  const float dt = Time::DeltaTime();
  const bool orbit = useOrbitInTPSCameraMode;
  if (orbit) {
    oldOrbitX = Mathf::Lerp(oldOrbitX, orbitX, smoothOrbitSpeed * dt);
    oldOrbitY = Mathf::Lerp(oldOrbitY, orbitY, smoothOrbitSpeed * dt);
  }
  const float turn = (direction == 1 && !reverseCamRotation) ? 0.0f : 180.0f;
  wantedRotation = playerCar->Rotation() *
                   Quaternion::AngleAxis(turn + (orbit ? oldOrbitX : 0.0f), Vector3::Up()) *
                   Quaternion::AngleAxis(orbit ? oldOrbitY : 0.0f, Vector3::Right());
  // The first second after start-up takes the wanted view at once: no swing in from nowhere.
  currentRotation =
      Time::UnscaledSinceStart() < 1.0
          ? wantedRotation
          : Quaternion::Lerp(currentRotation, wantedRotation, TPSRotationDamping * dt);
  targetPosition = playerCar->Position() - (currentRotation * Vector3::Forward()) * TPSDistance +
                   Vector3::Up() * TPSHeight;
  const Vector3 at = transform->Position();
  // Covers a share of the remaining way: at 0.02 s and speed 5, a tenth per frame. The clamp keeps
  // a long frame from overshooting the target.
  transform->SetPosition(at + (targetPosition - at) * Mathf::Clamp01(dt * camFollowSpeed));
  // Only the heading of this look survives. The pitch is taken from the eased rotation plus an
  // offset, 7 * 0.991 = 6.937 degrees by default, and the third angle from TPSYawAngle.
  transform->LookAt(playerCar->Position());
  const Vector3 own = transform->EulerAngles();
  transform->SetEulerAngles(
      {currentRotation.EulerAngles().x + TPSPitchAngle * 0.991f, own.y, TPSYawAngle});
}

void GarageCamera::ClampOrbit() {
  orbitY = Mathf::Clamp(orbitY, minOrbitY, maxOrbitY);
  if (limitXOrbit) orbitX = Mathf::Clamp(orbitX, minOrbitX, maxOrbitX);
  if (moveCamExternally) return;
  // Time counts only above speed 10 with the orbit turned more than one degree sideways. After two
  // seconds both angles go back to zero, and a drag restarts the wait.
  if (playerSpeed > 10.0f && Mathf::Abs(orbitX) > 1.0f) orbitResetTimer += Time::DeltaTime();
  if (playerSpeed > 10.0f && orbitResetTimer >= 2.0f) {
    orbitX = orbitY = 0.0f;
    orbitResetTimer = 0.0f;
  }
}

}  // namespace wh
