// A pressable button: click listeners run when a press is released over it while it is
// interactable.
#pragma once

#include <memory>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace wh {

class Button : public Selectable, public PointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(const PointerEventData& event) override;

  // A copy has the same look and flags but no listeners (they capture the original's world).
  std::unique_ptr<Component> Clone() const override;
};

}  // namespace wh
