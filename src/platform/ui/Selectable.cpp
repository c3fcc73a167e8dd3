// Pressed state and state tints.
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace wh {

void Selectable::Awake() {
  // A graphic assigned beforehand is kept.
  if (!targetGraphic) targetGraphic = gameObject->GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() &&
         CanvasGroup::AllowsInteraction(groups_.Of(gameObject));
}

Color Selectable::CurrentTint() const {
  if (!IsInteractable()) return colors.disabledColor;
  return IsPressed() ? colors.pressedColor : colors.normalColor;
}

void Selectable::OnPointerDown(const PointerEventData& event) {
  // A second pointer takes the press over, and the first one's release is then ignored.
  if (IsInteractable()) pressedBy_ = event.pointerId;
}

void Selectable::OnPointerUp(const PointerEventData& event) {
  if (event.pointerId == pressedBy_) pressedBy_ = kNone;
}

void Selectable::OnDisable() {
  // Otherwise it could still read as pressed when enabled again.
  pressedBy_ = kNone;
}

// Leaves out the target graphic, which Awake looks up on the copy's own object if none is set.
void Selectable::CopySelectableTo(Selectable& copy) const {
  copy.interactable = interactable;
  copy.colors = colors;
}

}  // namespace wh
