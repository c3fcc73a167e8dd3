/*
 * Clicks the button at most once a frame, however many of its keys go down, and asks actsWhen only
 * after a press.
 */
#include "content/vehicles/ButtonKeyShortcut.h"

#include "platform/ui/Button.h"

namespace wh {

void ButtonKeyShortcut::Update() {
  bool pressed = false;
  for (Key key : keys) pressed = pressed || Input::GetKeyDown(key);
  if (!pressed || (actsWhen && !actsWhen())) return;
  Button* button = GetComponent<Button>();
  if (button && button->IsInteractable()) button->onClick.Invoke();
}

}  // namespace wh
