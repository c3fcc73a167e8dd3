// The player's camera rig: owns one view mode object per Torv_Camera::Mode and, after all
// per-frame updates, lets the current mode place and aim the rig. It keeps the user's mode while
// the game forces the orbit view, cycles the views for the change-camera button, and in the
// LookAt mode jumps between the viewpoints mounted on the bus every few seconds.
#pragma once

#include <cstdint>
#include <vector>

#include "camera/CameraAttachTo.h"
#include "camera/CameraFree.h"
#include "camera/CameraLookAt.h"
#include "camera/CameraMouseOrbit.h"
#include "camera/CameraSmoothFollow.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "vehicle/CameraRigControls.h"

namespace wh {

class Rigidbody;
class VInteriorSettings;

class Torv_Camera : public Behaviour, public CameraRigControls {
 public:
  // Also the index of the mode object in the mode table.
  enum class Mode : int32_t {
    AttachTo = 0,
    AttachTo2nd = 1,
    SmoothFollow = 2,
    MouseOrbit = 3,
    LookAt = 4,
    Free = 5,
  };
  static constexpr int kModeCount = 6;
  // Seconds between two LookAt viewpoint jumps.
  static constexpr float kLookAtPosChangeDelay = 3.0f;
  // Every layer except the one casts ignore.
  static constexpr uint32_t kDefaultCollisionMask = ~(1u << Layers::kIgnoreRaycast);

  Torv_Camera();

  Mode mode = Mode::SmoothFollow;
  // The point looked at (the bus's camera target node), the node whose height sets the chase
  // height, and the bus's root node. An unset target or targetY falls back to orgTarget.
  Ref<Transform> target;
  Ref<Transform> targetY;
  Ref<Transform> orgTarget;
  bool followCenterOfMass = true;
  bool useUnscaledTime = true;
  bool cameraCollisions = true;
  uint32_t collisionMask = kDefaultCollisionMask;
  Key changeCameraKey = Key::C;

  CameraAttachTo attachTo;
  CameraSmoothFollow smoothFollow;
  CameraMouseOrbit mouseOrbit;
  CameraLookAt lookAt;
  CameraFree free;
  CameraAttachTo attachTo2nd;

  // The bus's "LookAtPositions" child; its children are the LookAt viewpoints.
  Ref<Transform> staticPos;

  float LookAtPosChangeDelay = 0.0f;
  int32_t lookAtPosCount = 0;
  bool isLookAtMode = false;
  Mode userSelectedMode = Mode::AttachTo;

  // The view number shown on the change-camera button; 0 while the rig is disabled.
  int32_t NextCameraMode() override;
  void SetCameraToMode(Mode newMode);
  void ChangeCamToUserSelected();
  int32_t ResetCameraMode() override;
  void ResetCamera();
  void ResetSmoothFollowCam();
  void SetViewConfig(const VInteriorSettings& viewConfig);
  // Where the chase camera would stand right now, and what it would look at.
  Vector3 GetSmoothFollowCamBehindPlayerPosVector();
  Vector3 GetSmoothFollowCamLookAtPlayerVector();
  void DragOrbit(const PointerEventData& eventData) override { mouseOrbit.Drag(eventData); }
  void FollowVelocity(bool follow) override { smoothFollow.followVelocity = follow; }

  // The view counter of the change-camera button, 1.._totalCamCountAllowed.
  int32_t CamCountForUI() const { return _camCountForUI; }
  int32_t TotalCamCountAllowed() const { return _totalCamCountAllowed; }
  // The mode table (empty until the rig is first enabled) and the mode at a table index.
  const std::vector<CameraMode*>& CameraModes() const { return m_cameraModes; }
  // The world-space centre-of-mass offset of this frame.
  const Vector3& TargetOffset() const { return m_targetOffset; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void ChangeCam();
  void ApplyCamChangeSettings(int intCamCount);
  void AcquireTarget();
  void ComputeTargetOffset();
  void JumpToNextLookAtPosition();
  CameraMode* ModeAt(Mode m) const;
  Transform* Target() const;
  Transform* TargetY() const;

  Transform* m_transform = nullptr;
  Mode m_prevMode = Mode::SmoothFollow;
  std::vector<CameraMode*> m_cameraModes;
  Ref<Transform> m_prevTarget;
  Ref<Rigidbody> m_targetBody;
  Vector3 m_localTargetOffset;
  Vector3 m_targetOffset;
  int32_t _camCountForUI = 1;
  int32_t _totalCamCountAllowed = 5;
};

}  // namespace wh
