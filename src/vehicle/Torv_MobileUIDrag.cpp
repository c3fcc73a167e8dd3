#include "vehicle/Torv_MobileUIDrag.h"

#include "camera/Torv_Camera.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {

void Torv_MobileUIDrag::OnDrag(const PointerEventData& eventData) {
  isPressing = true;
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  if (Torv_Camera* rig = registry ? registry->activeCamera.Get() : nullptr)
    rig->mouseOrbit.Drag(eventData);
}

void Torv_MobileUIDrag::OnEndDrag(const PointerEventData&) {
  isPressing = false;
}

}  // namespace wh
