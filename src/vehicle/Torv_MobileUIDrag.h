// The drag area of the mobile controls: finger drags on it turn the orbit camera.
#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/PointerHandlers.h"

namespace wh {

class Torv_MobileUIDrag : public Behaviour, public DragHandler, public EndDragHandler {
 public:
  bool isPressing = false;

  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;
};

}  // namespace wh
