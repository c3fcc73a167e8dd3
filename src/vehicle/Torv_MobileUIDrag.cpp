/*
 * Passes finger drags to the active camera rig's orbit; isPressing turns true at the first drag
 * event, rig or no rig, and false when the drag ends.
 */
#include "vehicle/Torv_MobileUIDrag.h"

#include "vehicle/CameraRigControls.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {

void Torv_MobileUIDrag::OnDrag(const PointerEventData& eventData) {
  isPressing = true;
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  if (CameraRigControls* rig = registry ? registry->ActiveCameraControls() : nullptr)
    rig->DragOrbit(eventData);
}

void Torv_MobileUIDrag::OnEndDrag(const PointerEventData&) {
  isPressing = false;
}

}  // namespace wh
