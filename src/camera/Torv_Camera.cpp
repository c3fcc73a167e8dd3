/*
 * Runs the camera rig by handing each frame to one of six interchangeable modes. OnEnable prepares
 * the modes, resolves the target and activates the current mode; LateUpdate refreshes the target
 * offset, reads the keys, carries out a pending switch and ticks the active mode. The
 * mode-changing methods write mode and update the flags and bus parts that go with it; the
 * Deactivate, Activate and Reset calls wait for LateUpdate, which notices the difference from
 * m_prevMode.
 */
#include "camera/Torv_Camera.h"

#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleProperties.h"

namespace wh {
namespace {

int32_t ToInt(Torv_Camera::Mode m) {
  return static_cast<int32_t>(m);
}
Torv_Camera::Mode ToMode(int32_t i) {
  return static_cast<Torv_Camera::Mode>(i);
}

}  // namespace

Torv_Camera::Torv_Camera() {
  attachTo2nd.is2ndTarget = true;
  m_cameraModes.reserve(kModeCount);
}

Transform* Torv_Camera::Target() const {
  return target ? target.Get() : orgTarget.Get();
}
Transform* Torv_Camera::TargetY() const {
  return targetY ? targetY.Get() : orgTarget.Get();
}

// Null before the first enabling, when the list is empty, and for a value outside it, so callers
// test the result.
CameraMode* Torv_Camera::ModeAt(Mode m) const {
  const int32_t i = ToInt(m);
  if (i < 0 || i >= static_cast<int32_t>(m_cameraModes.size())) return nullptr;
  return m_cameraModes[static_cast<size_t>(i)];
}

// ------------------------------------------------------------------ enable and disable

void Torv_Camera::OnEnable() {
  m_transform = transform;
  staticPos = orgTarget ? orgTarget->Find("LookAtPositions") : nullptr;
  m_cameraModes.clear();
  // The order here must match the values of Mode: ModeAt uses the mode as an index, and the hot
  // keys turn an index back into a mode.
  for (CameraMode* m : std::initializer_list<CameraMode*>{&attachTo, &attachTo2nd, &smoothFollow,
                                                          &mouseOrbit, &lookAt, &free}) {
    m->controller = this;
    m->Initialize(m_transform, orgTarget);
    m_cameraModes.push_back(m);
  }
  AcquireTarget();
  ComputeTargetOffset();
  m_prevTarget = target;
  if (CameraMode* current = ModeAt(mode)) {
    current->Activate(m_transform, Target(), m_targetOffset);
    // AcquireTarget may already have reset the mode, but with the offset from before; this Reset
    // uses the fresh one.
    current->Reset(m_transform, orgTarget, m_targetOffset);
  }
  // Marks the mode as already active, so the next LateUpdate does not activate it again.
  m_prevMode = mode;
}

void Torv_Camera::OnDisable() {
  if (CameraMode* current = ModeAt(mode))
    current->Deactivate(m_transform, Target(), m_targetOffset);
}

// ------------------------------------------------------------------ target

void Torv_Camera::AcquireTarget() {
  // Target and targetY keep what the level manager set.
  m_targetBody = nullptr;
  if (followCenterOfMass && orgTarget) {
    m_targetBody = orgTarget->GetComponent<Rigidbody>();
    if (m_targetBody) m_localTargetOffset = m_targetBody->centerOfMass();
  }
  ResetCamera();
}

void Torv_Camera::ComputeTargetOffset() {
  if (followCenterOfMass && m_targetBody && orgTarget) {
    // The centre of mass is kept in the bus's local axes, so it is turned into world axes again as
    // the bus rotates.
    m_targetOffset = orgTarget->TransformDirection(m_localTargetOffset);
  } else {
    m_targetOffset = Vector3::Zero();
  }
}

void Torv_Camera::SetViewConfig(const VInteriorSettings& viewConfig) {
  for (CameraMode* m : m_cameraModes) m->SetViewConfig(viewConfig);
}

// ------------------------------------------------------------------ frame

void Torv_Camera::LateUpdate() {
  if (isLookAtMode) LookAtPosChangeDelay += Time::DeltaTime();
  if (target.Get() != m_prevTarget.Get()) {
    AcquireTarget();
    m_prevTarget = target;
  }
  ComputeTargetOffset();

  // The change key takes precedence: hot keys are not read in the frame it is pressed.
  if (Input::GetKeyDown(changeCameraKey)) {
    NextCameraMode();
  } else {
    for (size_t i = 0; i < m_cameraModes.size(); ++i) {
      const Key key = m_cameraModes[i]->hotKey;
      if (key != Key::None && Input::GetKeyDown(key)) mode = ToMode(static_cast<int32_t>(i));
    }
  }

  if (isLookAtMode && LookAtPosChangeDelay >= kLookAtPosChangeDelay) {
    LookAtPosChangeDelay = 0.0f;
    JumpToNextLookAtPosition();
  }

  if (mode != m_prevMode) {
    if (CameraMode* previous = ModeAt(m_prevMode)) {
      previous->Deactivate(m_transform, Target(), m_targetOffset);
    }
    if (CameraMode* next = ModeAt(mode)) {
      next->Activate(m_transform, Target(), m_targetOffset);
      next->Reset(m_transform, orgTarget, m_targetOffset);
    }
    m_prevMode = mode;
  }

  const float frameTime = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  if (CameraMode* current = ModeAt(mode)) {
    current->Tick(m_transform, Target(), TargetY(), m_targetOffset, frameTime, orgTarget);
  }
}

void Torv_Camera::JumpToNextLookAtPosition() {
  ++lookAtPosCount;
  // A bus without viewpoints leaves the rig where it is.
  if (!staticPos || staticPos->ChildCount() == 0) {
    lookAtPosCount = 0;
    return;
  }
  // The count was raised first, so three viewpoints starting from 0 are visited as 1, 2, 0.
  if (lookAtPosCount >= staticPos->ChildCount()) lookAtPosCount = 0;
  m_transform->SetPosition(staticPos->GetChild(lookAtPosCount)->Position());
  if (Transform* t = Target()) m_transform->LookAt(t->Position() + m_targetOffset);
}

// ------------------------------------------------------------------ mode changes

int32_t Torv_Camera::NextCameraMode() {
  if (!IsActiveAndEnabled()) return 0;
  // Counts from 1, separately from mode: with 4 allowed it runs 1, 2, 3, 4, 1.
  _camCountForUI = _camCountForUI + 1 > _totalCamCountAllowed ? 1 : _camCountForUI + 1;
  mode = ToMode(ToInt(mode) + 1);
  ChangeCam();
  return _camCountForUI;
}

void Torv_Camera::SetCameraToMode(Mode newMode) {
  if (!IsActiveAndEnabled()) return;
  // Remembers the mode being left, for ChangeCamToUserSelected to return to.
  userSelectedMode = mode;
  mode = newMode;
  ChangeCam();
}

void Torv_Camera::ChangeCamToUserSelected() {
  if (!IsActiveAndEnabled()) return;
  mode = userSelectedMode;
  ChangeCam();
}

// Unlike the other mode changes this also works on a disabled rig, where OnEnable later activates
// the mode set here.
int32_t Torv_Camera::ResetCameraMode() {
  mode = Mode::SmoothFollow;
  ChangeCam();
  _camCountForUI = 1;
  return 1;
}

// Settles the requested mode: a value past the last one wraps to AttachTo, the look-at flag is set
// to match and the bus is told which parts to show.
void Torv_Camera::ChangeCam() {
  // Free is skipped: it is only ever chosen by a hot key.
  if (mode == Mode::Free) mode = ToMode(ToInt(Mode::Free) + 1);
  if (ToInt(mode) < 0 || ToInt(mode) >= kModeCount) {
    mode = Mode::AttachTo;
    isLookAtMode = false;
  } else if (mode == Mode::LookAt) {
    isLookAtMode = true;
    ApplyCamChangeSettings(0);
    return;
  } else {
    isLookAtMode = false;
    if (mode == Mode::MouseOrbit) mouseOrbit.ResetMeFirst(orgTarget);
    // Modes after AttachTo2nd are outside views, so only AttachTo and AttachTo2nd reach the last
    // line, as 1 and 2.
    if (ToInt(mode) > ToInt(Mode::AttachTo2nd)) {
      ApplyCamChangeSettings(0);
      return;
    }
  }
  ApplyCamChangeSettings(mode == Mode::AttachTo ? 1 : 2);
}

// The player bus shows its parts for the view: 0 outside, 1 and 2 the interior views.
void Torv_Camera::ApplyCamChangeSettings(int intCamCount) {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
  if (auto* properties = bus ? bus->GetComponent<VehicleProperties>() : nullptr)
    properties->ApplyCamChangeSettings(intCamCount);
}

void Torv_Camera::ResetCamera() {
  if (!IsActiveAndEnabled()) return;
  if (CameraMode* current = ModeAt(mode)) current->Reset(m_transform, orgTarget, m_targetOffset);
}

void Torv_Camera::ResetSmoothFollowCam() {
  // Before the first OnEnable m_transform may not be set, so the component's own node stands in.
  smoothFollow.Reset(m_transform ? m_transform : transform, orgTarget, m_targetOffset);
}

// Asks smoothFollow whichever mode is active, and snaps its smoothing state on the way; without a
// target the result is the zero vector.
Vector3 Torv_Camera::GetSmoothFollowCamBehindPlayerPosVector() {
  return smoothFollow.GetCamExactPositionBehindPlayer(Target(), TargetY(), m_targetOffset,
                                                      orgTarget);
}

Vector3 Torv_Camera::GetSmoothFollowCamLookAtPlayerVector() {
  return smoothFollow.GetLookAtPlayerVector(Target(), m_targetOffset, orgTarget);
}

}  // namespace wh
