// What the bus's controls ask of the player's camera rig: the change-camera and reset buttons,
// the orbit drag area and the gear's choice of chase heading. The rig lives in the camera
// folder, which builds on this one, so the controls reach it through this interface.
#pragma once

#include <cstdint>

namespace wh {

struct PointerEventData;

class CameraRigControls {
 public:
  // The view number to show on the change-camera button.
  virtual int32_t NextCameraMode() = 0;
  virtual int32_t ResetCameraMode() = 0;
  virtual void DragOrbit(const PointerEventData& eventData) = 0;
  // Reversing, the chase camera swings after the direction of travel; driving, after the heading.
  virtual void FollowVelocity(bool follow) = 0;

 protected:
  ~CameraRigControls() = default;
};

}  // namespace wh
