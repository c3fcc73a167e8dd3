// Keeps a camera's viewport on an interface element, so an inset view (the collision warning)
// sits in the screen's layout and scales with the interface at every window size.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class Camera;
class RectTransform;

class CamViewportFromRect : public Behaviour {
 public:
  // The element whose screen rectangle the camera on this object draws into.
  Ref<RectTransform> frame;

  // Moves the viewport now (LateUpdate does it every frame, after the layout has changed).
  void Follow();

 protected:
  void OnEnable() override { Follow(); }
  void LateUpdate() override { Follow(); }
};

}  // namespace wh
