/*
 * Sweeps a sphere from the rig along its forward direction at intervals and swaps the shared
 * material of the renderer it hits. Update hands over to CastForBlocker, which remembers one
 * renderer and its former material in _preObject and _preMat; Restore gives that material back and
 * empties both. Nothing runs until SetSphereCastValues has been called.
 */
#include "camera/CamMakeObjTransparent.h"

#include "camera/Torv_Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {

void CamMakeObjTransparent::SetSphereCastValues(float castDelay, float shpereRadius,
                                                float maxDistance,
                                                std::shared_ptr<Material> transMat,
                                                uint32_t layerMask) {
  _raycastDelay = castDelay;
  _radius = shpereRadius;
  _maxDistance = maxDistance;
  _transMat = std::move(transMat);
  _layerMask = layerMask;
  _isInitialized = true;
}

void CamMakeObjTransparent::Update() {
  if (!_isInitialized) return;
  _timeElapsed += Time::DeltaTime();
  if (_timeElapsed < _raycastDelay) return;
  // The overshoot is dropped: with a delay of 0.5 s and frames of 0.2 s, the casts come every 0.6
  // s.
  _timeElapsed = 0.0f;
  // From the driver's seat nothing stands between the camera and the bus.
  if (InInteriorView()) {
    Restore();
    return;
  }
  CastForBlocker();
}

bool CamMakeObjTransparent::InInteriorView() const {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  const Torv_Camera* rig = registry ? registry->activeCamera.Get() : nullptr;
  return rig &&
         (rig->mode == Torv_Camera::Mode::AttachTo || rig->mode == Torv_Camera::Mode::AttachTo2nd);
}

void CamMakeObjTransparent::CastForBlocker() {
  RaycastHit hit;
  if (!Physics::SphereCast(transform->Position(), _radius, transform->Forward(), hit, _maxDistance,
                           _layerMask, QueryTriggerInteraction::Ignore)) {
    Restore();
    return;
  }
  GameObject* blocker = hit.collider->gameObject;
  // The same blocker keeps its swapped material, so it is not restored and swapped again on every
  // cast.
  if (MeshRenderer* current = _preObject.Get(); current && current->gameObject == blocker) return;
  Restore();
  auto* renderer = blocker->GetComponent<MeshRenderer>();
  if (!renderer) return;
  _preObject = renderer;
  // Must be read before the swap below; afterwards it would return _transMat and the object's own
  // material would be lost.
  _preMat = renderer->SharedMaterial();
  renderer->SetSharedMaterial(_transMat);
}

void CamMakeObjTransparent::Restore() {
  // A renderer that had no material goes back to none (the default look).
  if (MeshRenderer* renderer = _preObject.Get()) renderer->SetSharedMaterial(_preMat);
  _preObject = nullptr;
  _preMat = nullptr;
}

void CamMakeObjTransparent::OnDisable() {
  // Leaving the level with a wall see-through would keep it so.
  Restore();
}

}  // namespace wh
