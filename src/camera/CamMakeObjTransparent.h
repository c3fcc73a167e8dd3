// Keeps the bus in sight: whatever the camera's view cast meets between the camera and the bus
// is drawn with a see-through material until it no longer blocks the view (one object at a
// time). Sits on the camera rig's object.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class Material;
class MeshRenderer;

class CamMakeObjTransparent : public Behaviour {
 public:
  // Seconds of game time between casts, the cast sphere's radius, its reach, the material that
  // blockers get and the layers that can block. Nothing is cast until this has been called.
  void SetSphereCastValues(float castDelay, float shpereRadius, float maxDistance,
                           std::shared_ptr<Material> transMat, uint32_t layerMask);

  // The renderer now drawn see-through and the material it had, or null.
  MeshRenderer* SeeThroughRenderer() const { return _preObject.Get(); }
  const std::shared_ptr<Material>& SeeThroughMaterial() const { return _transMat; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void CastForBlocker();
  // Gives the see-through renderer its own material back.
  void Restore();
  bool InInteriorView() const;

  float _raycastDelay = 0.5f;
  std::shared_ptr<Material> _transMat;
  float _timeElapsed = 0.0f;
  uint32_t _layerMask = 0;
  float _radius = 0.0f;
  float _maxDistance = 0.0f;
  bool _isInitialized = false;
  std::shared_ptr<Material> _preMat;
  Ref<MeshRenderer> _preObject;
};

}  // namespace wh
