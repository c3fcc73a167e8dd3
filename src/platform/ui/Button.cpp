// Button clicks.
#include "platform/ui/Button.h"

namespace wh {

void Button::OnPointerClick(const PointerEventData&) {
  // A click on a button that is not interactable is dropped without calling any listener.
  if (IsInteractable()) onClick.Invoke();
}

std::unique_ptr<Component> Button::Clone() const {
  auto copy = std::make_unique<Button>();
  CopySelectableTo(*copy);
  return copy;
}

}  // namespace wh
