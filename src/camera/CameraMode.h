// The base of the camera rig's view modes: plain objects owned by the rig, each of which places
// and aims the rig while it is the current mode. Every operation is empty here.
#pragma once

#include "platform/core/Input.h"
#include "platform/core/Vector3.h"

namespace wh {

class Torv_Camera;
class Transform;
class VInteriorSettings;

class CameraMode {
 public:
  virtual ~CameraMode() = default;

  // Selects this mode when it goes down (Key::None: no hot key).
  Key hotKey = Key::None;
  // The owning rig; it sets this each time it is enabled.
  Torv_Camera* controller = nullptr;

  // Per-bus view settings.
  virtual void SetViewConfig(const VInteriorSettings& viewConfig) { (void)viewConfig; }
  // One-time set-up; `self` is the rig's node, `orgTarget` the bus's root node.
  virtual void Initialize(Transform* self, Transform* orgTarget) {
    (void)self;
    (void)orgTarget;
  }
  virtual void Activate(Transform* self, Transform* target, const Vector3& targetOffset) {
    (void)self;
    (void)target;
    (void)targetOffset;
  }
  // Snaps the mode's own state to the present situation.
  virtual void Reset(Transform* self, Transform* target, const Vector3& targetOffset) {
    (void)self;
    (void)target;
    (void)targetOffset;
  }
  // Places and aims the rig for this frame; `targetOffset` is in world space.
  virtual void Tick(Transform* self, Transform* target, Transform* targetY,
                    const Vector3& targetOffset, float deltaTime, Transform* orgtarget) {
    (void)self;
    (void)target;
    (void)targetY;
    (void)targetOffset;
    (void)deltaTime;
    (void)orgtarget;
  }
  virtual void Deactivate(Transform* self, Transform* target, const Vector3& targetOffset) {
    (void)self;
    (void)target;
    (void)targetOffset;
  }
};

}  // namespace wh
