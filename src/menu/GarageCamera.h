// The garage's camera rig: it looks at the bay from a fixed target and, after a touch, closes in
// on the shown bus, which the player orbits by dragging.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class Camera;
struct PointerEventData;

class GarageCamera : public Behaviour {
 public:
  bool isRendering = true;
  // The transform being followed, one of the two below once ChangeTarget has run. While it is null
  // or inactive the rig stays where it is.
  Ref<Transform> playerCar;
  Ref<Transform> dynamicTarget;  // close-up
  Ref<Transform> staticTarget;   // bay overview
  float playerSpeed = 0.0f;
  Ref<Camera> thisCam;
  Ref<Transform> pivot;
  bool useOrbitInTPSCameraMode = true;
  // 1 views the target from behind unless reverseCamRotation is set; any other value turns the
  // view by 180 degrees.
  int direction = 1;
  float TPSDistance = 6.0f;
  float TPSHeight = 2.0f;
  float TPSHeightDamping = 10.0f;
  float TPSRotationDamping = 5.0f;
  // Used as the third Euler angle, so it tilts the view sideways in spite of its name.
  float TPSYawAngle = 0.0f;
  float TPSPitchAngle = 7.0f;
  // Update eases the lens towards this. ResetCamera sets it to TPSMaximumFOV, so the initial 60
  // gives way to 70 at the first reset.
  float targetFieldOfView = 60.0f;
  float TPSMinimumFOV = 50.0f;
  float TPSMaximumFOV = 70.0f;
  // The angles drags ask for, in degrees; oldOrbitX and oldOrbitY trail them and are what the view
  // is built from.
  float orbitX = 0.0f, orbitY = 0.0f;
  float minOrbitY = -20.0f, maxOrbitY = 80.0f;
  float minOrbitX = -20.0f, maxOrbitX = 80.0f;
  bool limitXOrbit = false;
  float orbitXSpeed = 7.5f, orbitYSpeed = 5.0f;
  float orbitResetTimer = 0.0f;
  Quaternion currentRotation = Quaternion::Identity();
  Quaternion wantedRotation = Quaternion::Identity();
  bool stopFollowing = false;
  bool reverseCamRotation = false;
  float smoothOrbitSpeed = 4.0f;
  // Taken from smoothOrbitSpeed in Awake, to restore it for the close-up.
  float smoothOrbitOrgSpeed = 4.0f;
  float camFollowSpeed = 5.0f;
  bool moveCamExternally = false;
  float orgOrbitMinY = -20.0f, orgOrbitMaxY = 80.0f;
  float oldOrbitX = 0.0f, oldOrbitY = 0.0f;
  Vector3 collisionPos = Vector3::Zero();
  Quaternion collisionRot = Quaternion::Identity();
  Vector3 targetPosition = Vector3::Zero();

  void OnDrag(const PointerEventData& data);
  void ChangeTarget(bool toDynamic);
  void AutoComeOutOfVehicleView();
  void ResetCamera();

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Follow();
  void ClampOrbit();
};

}  // namespace wh
